#include <algorithm>

#include "base/byte_reader.h"
#include "imaging/codecs/metafile/metafile_check.h"

namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;
constexpr uint32_t kPaletteIndices = 1;  // DIB_PAL_COLORS: a colour is a 16-bit index
// A bitmap of more pixels would take the player longer to stretch than a page is worth.
constexpr uint64_t kMostPixels = uint64_t{1} << 28;

struct DibHeader {
  uint32_t size = 0;
  int64_t width = 0;
  int64_t height = 0;
  uint32_t planes = 0;
  uint32_t bit_count = 0;
  uint32_t compression = 0;
  uint32_t colours_used = 0;
};

bool ReadHeader(ByteSpan info, DibHeader* header) {
  CByteReader reader(info, ByteOrder::kLittle);
  header->size = reader.U32();
  if (header->size == kCoreHeaderSize) {
    header->width = reader.U16();
    header->height = reader.U16();
    header->planes = reader.U16();
    header->bit_count = reader.U16();
    return reader.Ok();
  }
  if (header->size < kInfoHeaderSize) return false;
  header->width = reader.I32();
  header->height = reader.I32();
  header->planes = reader.U16();
  header->bit_count = reader.U16();
  header->compression = reader.U32();
  reader.Skip(12);  // the image's size and resolution
  header->colours_used = reader.U32();
  return reader.Ok() && header->size <= info.size();
}

uint64_t ColourTableSize(const DibHeader& header, uint32_t usage) {
  const bool core = header.size == kCoreHeaderSize;
  uint64_t colours = 0;
  if (header.bit_count <= 8) {
    const uint64_t most = uint64_t{1} << header.bit_count;
    colours = header.colours_used ? std::min<uint64_t>(header.colours_used, most) : most;
  }
  const uint64_t entry = usage == kPaletteIndices ? 2 : core ? 3 : 4;
  const bool masks = !core && header.size == kInfoHeaderSize &&
                     (header.compression == kBitFields || header.compression == kAlphaBitFields);
  return colours * entry + (masks ? (header.compression == kBitFields ? 12 : 16) : 0);
}

}  // namespace

size_t Metafile_DibInfoSize(ByteSpan dib, uint32_t usage) {
  DibHeader header;
  if (!ReadHeader(dib, &header)) return 0;
  const uint64_t size = header.size + ColourTableSize(header, usage);
  return size <= dib.size() ? static_cast<size_t>(size) : 0;
}

const char* Metafile_CheckDib(ByteSpan info, size_t bits_size, uint32_t usage, uint32_t rows) {
  DibHeader header;
  if (!ReadHeader(info, &header)) return "holds a bitmap header that does not fit its place";
  if (header.size + ColourTableSize(header, usage) > info.size()) {
    return "holds a bitmap whose colours run past their place";
  }
  constexpr uint32_t kDepths[] = {1, 4, 8, 16, 24, 32};
  const bool uncompressed = header.compression == 0 || header.compression == kBitFields ||
                            header.compression == kAlphaBitFields;
  if (header.planes != 1 || header.width <= 0 || header.height == 0 ||
      (uncompressed && std::ranges::find(kDepths, header.bit_count) == std::end(kDepths))) {
    return "holds a bitmap of no valid size or depth";
  }
  const uint64_t height = static_cast<uint64_t>(header.height < 0 ? -header.height : header.height);
  if (static_cast<uint64_t>(header.width) * height > kMostPixels) {
    return "holds a bitmap larger than the program plays";
  }
  if (!uncompressed) return nullptr;  // a compressed bitmap's decoder keeps to its bytes
  const uint64_t stride = (static_cast<uint64_t>(header.width) * header.bit_count + 31) / 32 * 4;
  const uint64_t drawn = rows ? std::min<uint64_t>(rows, height) : height;
  return stride * drawn <= bits_size ? nullptr : "holds fewer bitmap rows than it draws";
}
