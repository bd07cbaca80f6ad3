#include "imaging/codecs/ico/ico_codec.h"

#include "base/byte_reader.h"
#include "base/scope_exit.h"
#include "imaging/codecs/png/chunk_stream.h"
#include "imaging/codecs/support/page_checks.h"
#include "imaging/codecs/support/row_loops.h"
#include "imaging/codecs/support/stream_reader.h"
#include "imaging/core/dib_rows.h"

namespace {

using Type = CodecImageType;

constexpr std::string_view kSignature{"\0\0\1\0", 4};
constexpr size_t kEntrySize = 16;
constexpr size_t kBitmapHeaderSize = 40;
constexpr size_t kPaletteEntrySize = 4;
constexpr size_t kAlphaByte = 3;
constexpr int kAlphaBits = 8;
// Icons in the form of C source are recognised as icons, but cannot be read.
constexpr uint64_t kCommentEndOffset = 73;
constexpr std::string_view kCommentEnd = "\n */\n";

constexpr std::pair<uint32_t, Type> kDepths[] = {{1, Type::kIndexed1}, {4, Type::kIndexed4},
                                                 {8, Type::kIndexed8}, {16, Type::kRgb565},
                                                 {24, Type::kRgb8},    {32, Type::kRgba8}};

struct IconEntry {
  uint8_t colors;
  uint32_t size;
  uint32_t offset;
};

struct IconBitmap {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t depth = 0;
  Type image_type = Type::kAutomatic;
  Palette palette{};
  uint64_t pixels_offset = 0;
};

bool IsSourceIcon(CStream& stream) {
  Bytes mark(kCommentEnd.size());
  return Codec_StartsWith(stream, "/*") && CStreamReader(stream, kCommentEndOffset).Read(mark) &&
         AsText(mark) == kCommentEnd;
}

// Empty unless some image lies inside the file: JBIG files can start with the same bytes.
std::vector<IconEntry> ReadDirectory(CStream& stream) {
  CStreamReader reader(stream, kSignature.size());
  uint8_t count[2];
  if (!Codec_StartsWith(stream, kSignature) || !reader.Read(count)) return {};
  Bytes directory(CByteReader(count, ByteOrder::kLittle).U16() * kEntrySize);
  if (!reader.Read(directory)) return {};
  std::vector<IconEntry> entries;
  bool has_image = false;
  for (CByteReader in(directory, ByteOrder::kLittle); !in.AtEnd();) {
    in.Skip(2);  // the size, which the bitmap knows better
    const uint8_t colors = in.U8();
    in.Skip(1);
    if (in.U16() > UINT8_MAX && entries.empty()) return {};  // planes
    in.Skip(2);
    const IconEntry& entry = entries.emplace_back(IconEntry{colors, in.U32(), in.U32()});
    // The first image right after the directory, where writers put it, may be cut by the end.
    const bool is_cut = entries.size() == 1 && entry.offset == reader.Position() &&
                        entry.offset < static_cast<uint64_t>(stream.GetSize());
    has_image |= entry.offset >= reader.Position() && entry.size != 0 &&
                 (is_cut || RangeFits(entry.offset, entry.size, stream.GetSize()));
  }
  return has_image ? entries : std::vector<IconEntry>();
}

CodecMatch Codec_IcoProbe(CStream& stream) {
  return IsSourceIcon(stream) || !ReadDirectory(stream).empty() ? CodecMatch::kCertain
                                                                : CodecMatch::kNone;
}

ErrCode ReadBitmap(CStream& stream, const IconEntry& entry, IconBitmap* bitmap) {
  CStreamReader reader(stream, entry.offset);
  uint8_t header[kBitmapHeaderSize];
  CByteReader in(header, ByteOrder::kLittle);
  if (!reader.Read(header)) return reader.FailureOr(kErrFormatCorrupted);
  // Newer icons may hold an image as a whole PNG file in place of a bitmap.
  if (AsText(header).starts_with(kPngSignature)) {
    return Codec_Unsupported("icon images stored as PNG");
  }
  if (in.U32() != kBitmapHeaderSize) return kErrFormatCorrupted;
  bitmap->width = in.U32();
  bitmap->height = in.U32() / 2;  // the mask counts too
  in.Skip(2);
  bitmap->depth = in.U16();
  for (const auto& [depth, type] : kDepths) {
    if (depth == bitmap->depth) bitmap->image_type = type;
  }
  if (bitmap->image_type == Type::kAutomatic || in.U32() != 0) return kErrFormatCorrupted;
  RETURN_IF_FAILED(Codec_CheckPageSize(bitmap->width, bitmap->height, reader.Remaining() * 8));

  const size_t colors = bitmap->depth > 8 ? 0 : entry.colors ? entry.colors : 1u << bitmap->depth;
  for (PaletteEntry& color : std::span(bitmap->palette).first(colors)) {
    uint8_t stored[kPaletteEntrySize];
    if (!reader.Read(stored)) return reader.FailureOr(kErrFormatCorrupted);
    color = {stored[0], stored[1], stored[2]};
  }
  bitmap->pixels_offset = reader.Position();
  return kOk;
}

ErrCode ApplyMask(CStream& stream, const IconBitmap& bitmap, CFrameBuffer* rows,
                  CProgress& progress) {
  CStreamReader reader(
      stream, bitmap.pixels_offset + Codec_DibStride(bitmap.width, bitmap.depth) * bitmap.height);
  Bytes mask(Codec_DibStride(bitmap.width, 1));
  for (uint32_t y = bitmap.height; y-- > 0;) {
    // Pictures with alpha of their own often come without a mask.
    if (!reader.Read(mask)) {
      return reader.FailureOr(bitmap.image_type == Type::kRgba8 ? kOk : kWarnFormatCorrupted);
    }
    const MutableByteSpan row = rows->Row(y);
    for (size_t x = 0; x < bitmap.width; ++x) {
      if (Codec_GetPacked(mask, x, 1)) row[4 * x + kAlphaByte] = 0;
    }
    if (!progress.Step()) return kErrFormatCancelled;
  }
  return kOk;
}

class CIcoCodec final : public CodecOps {
 public:
  ErrCode Open(CStream& stream, uint32_t* page_count) override {
    entries_ = IsSourceIcon(stream) ? std::vector<IconEntry>(1) : ReadDirectory(stream);
    *page_count = static_cast<uint32_t>(entries_.size());
    return entries_.empty() ? kErrFormatInvalid : kOk;
  }

  ErrCode GetPageInfo(uint32_t index, CStream& stream, CodecPageInfo* page) override {
    if (index >= entries_.size()) return kErrFormatPageNumber;
    IconBitmap bitmap;
    RETURN_IF_FAILED(ReadBitmap(stream, entries_[index], &bitmap));
    page->pixel_type = PagePixelType::kRgba32;
    page->width = bitmap.width;
    page->height = bitmap.height;
    page->properties.SetInt(kPropFormat, kFormatIco);
    page->properties.SetInt(kPropImageType, bitmap.image_type);
    page->properties.SetInt(kPropBitsPerPixel, bitmap.depth);
    page->properties.SetInt(kPropAlpha, bitmap.image_type == Type::kRgba8 ? kAlphaBits : 0);
    return kOk;
  }

  ErrCode ReadPage(uint32_t index, CStream& stream, CodecPageInfo* page, ConvertRequests*,
                   CProgress& progress) override {
    if (index >= entries_.size()) return kErrFormatPageNumber;
    IconBitmap bitmap;
    RETURN_IF_FAILED(ReadBitmap(stream, entries_[index], &bitmap));
    if (bitmap.width != page->width || bitmap.height != page->height) return kErrFormatCorrupted;
    DibLayout layout{.bits_per_pixel = bitmap.depth, .palette = &bitmap.palette};
    if (bitmap.image_type == Type::kRgba8) {
      layout.compression = DibCompression::kBitFields;
      layout.masks = kDibMasksRgba;
    }
    RETURN_IF_FAILED(stream.SeekTo(static_cast<int64_t>(bitmap.pixels_offset)));
    progress.Begin(2 * bitmap.height);
    const CScopeExit end([&] { progress.End(); });
    const ErrCode result =
        Codec_TransferRows(layout, stream, page->rows, progress, &page->missing_rows);
    return result == kOk ? ApplyMask(stream, bitmap, page->rows, progress) : result;
  }

 private:
  std::vector<IconEntry> entries_;
};

CodecOptionList PageProperties() {
  return {
      CodecOptionDesc::Choice(kPropImageType, W("Image Type"),
                              {{Type::kIndexed1, W("1 Bpp")},
                               {Type::kIndexed4, W("4 Bpp")},
                               {Type::kIndexed8, W("8 Bpp")},
                               {Type::kRgb555, W("16 Bpp")},
                               {Type::kRgb565, W("16 Bpp")},
                               {Type::kRgb8, W("24 Bpp")},
                               {Type::kRgba8, W("32 Bpp")}}),
      CodecOptionDesc::Range(kPropBitsPerPixel, W("Bits Per Pixel"), 1, 4),
      CodecOptionDesc::Choice(kPropAlpha, W("Alpha Channel"),
                              {{0, W("No Alpha Channel")}, {kAlphaBits, W("Has Alpha Channel")}}),
  };
}

}  // namespace

CodecDescriptor Codec_DescribeIco() {
  return {
      .format = kFormatIco,
      .display_name = W("ICO - Windows Icon"),
      .filter = W("*.ico"),
      .short_name = W("Windows Icon"),
      .mime_type = W("image/x-icon"),
      .flags = kCodecReadsPages | kCodecMultiPage,
      .page_properties = PageProperties(),
      .probe = Codec_IcoProbe,
      .create = Codec_Create<CIcoCodec>,
  };
}
