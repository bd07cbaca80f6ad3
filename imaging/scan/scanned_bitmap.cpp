#include "base/byte_writer.h"
#include "imaging/codecs/iqv_image.h"
#include "imaging/scan/iqv_scan.h"

namespace {

constexpr uint32_t kFileHeaderSize = 14;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kMasksSize = 12;
constexpr size_t kHeightOffset = 8;
constexpr uint32_t kCompressionNone = 0;
constexpr uint32_t kCompressionBitFields = 3;

}  // namespace

// A packed bitmap is a BMP file without its first header.
ErrCode IQV_DecodeScannedBitmap(ByteSpan bitmap, ImagePagePtr* page) {
  CByteReader reader(bitmap, ByteOrder::kLittle);
  const uint64_t header_size = reader.U32();
  const int64_t width = reader.I32();
  int64_t height = reader.I32();
  reader.Skip(2);  // planes
  const uint16_t bits = reader.U16();
  const uint32_t compression = reader.U32();
  reader.Skip(12);  // the size of the pixels, and the resolution
  uint64_t colors = reader.U32();
  if (colors == 0 && bits <= 8) colors = 1u << bits;
  const bool has_masks = compression == kCompressionBitFields && header_size == kInfoHeaderSize;
  const uint64_t pixels = header_size + (has_masks ? kMasksSize : 0) + 4 * colors;
  if (!reader.Ok() || header_size < kInfoHeaderSize || pixels >= bitmap.size() || width <= 0 ||
      bits == 0) {
    return kErrScanBadBitmap;
  }

  const int64_t rows =
      static_cast<int64_t>(bitmap.size() - pixels) / ((width * bits + 31) / 32 * 4);
  // A feeder that does not know the sheet's length leaves the height open, and sends the top first.
  if (height == 0) height = -rows;
  const bool is_packed = compression != kCompressionNone && compression != kCompressionBitFields;
  if (!is_packed && std::abs(height) > rows) return kErrScanBadBitmap;

  Bytes file;
  CByteWriter writer(&file, ByteOrder::kLittle);
  writer.Text("BM");
  writer.U32(ClampCast<uint32_t>(kFileHeaderSize + bitmap.size()));
  writer.U32(0);
  writer.U32(ClampCast<uint32_t>(kFileHeaderSize + pixels));
  writer.Append(bitmap);
  writer.Patch(kFileHeaderSize + kHeightOffset, height, 4);
  if (IQV_LoadPageFromMemory(file, page) == kOk) return kOk;
  page->reset();
  return kErrScanBadBitmap;
}
