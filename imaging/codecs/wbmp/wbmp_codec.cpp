#include "imaging/codecs/wbmp/wbmp_codec.h"

#include "imaging/codecs/support/page_checks.h"
#include "imaging/codecs/support/row_loops.h"
#include "imaging/codecs/support/stream_reader.h"

namespace {

// A number is stored in groups of seven bits, highest first.
constexpr int kGroupBits = 7;
constexpr uint8_t kGroupMask = 0x7F;
constexpr uint8_t kMoreGroups = 0x80;

// 0 for a number that is cut or has more than 31 bits.
uint32_t ReadNumber(CStreamReader& reader) {
  for (uint32_t value = 0; value >> (31 - kGroupBits) == 0;) {
    const int group = reader.Get();
    if (group == CStreamReader::kEnd) break;
    value = value << kGroupBits | (group & kGroupMask);
    if (!(group & kMoreGroups)) return value;
  }
  return 0;
}

void AppendNumber(uint32_t value, Bytes* out) {
  for (int shift = 4 * kGroupBits; shift > 0; shift -= kGroupBits) {
    if (value >> shift) out->push_back(static_cast<uint8_t>(value >> shift | kMoreGroups));
  }
  out->push_back(value & kGroupMask);
}

struct WbmpHeader {
  uint32_t width;
  uint32_t height;
  uint64_t raster_offset;
};

std::optional<WbmpHeader> ReadHeader(CStream& stream) {
  CStreamReader reader(stream);
  if (reader.Get() != 0 || reader.Get() != 0) return std::nullopt;
  const uint32_t width = ReadNumber(reader);
  const uint32_t height = ReadNumber(reader);
  if (width == 0 || height == 0) return std::nullopt;
  return WbmpHeader{width, height, reader.Position()};
}

// Two zero bytes are all the signature there is, so the rows must be there too; a file whose rows
// are cut short is a WBMP file only by its name.
CodecMatch Codec_WbmpProbe(CStream& stream) {
  const auto header = ReadHeader(stream);
  if (!header) return CodecMatch::kNone;
  const uint64_t end = header->raster_offset + uint64_t{(header->width + 7) / 8} * header->height;
  return end <= static_cast<uint64_t>(stream.GetSize()) ? CodecMatch::kCertain
                                                        : CodecMatch::kByName;
}

class CWbmpCodec final : public CodecOps {
 public:
  ErrCode Open(CStream& stream, uint32_t* page_count) override {
    const auto header = ReadHeader(stream);
    if (!header) return kErrFormatInvalid;
    header_ = *header;
    *page_count = 1;
    return Codec_CheckPageSize(header_.width, header_.height, stream.GetSize() * 8);
  }

  ErrCode GetPageInfo(uint32_t index, CStream&, CodecPageInfo* page) override {
    if (index != 0) return kErrFormatPageNumber;
    page->width = header_.width;
    page->height = header_.height;
    page->SetTwoColors(kPaletteBlack, kPaletteWhite);
    page->properties.SetInt(kPropFormat, kFormatWbmp);
    page->properties.SetInt(kPropBitsPerPixel, 1);
    page->properties.SetInt(kPropImageType, CodecImageType::kBlackWhite);
    return kOk;
  }

  ErrCode ReadPage(uint32_t index, CStream& stream, CodecPageInfo* page, ConvertRequests*,
                   CProgress& progress) override {
    if (index != 0) return kErrFormatPageNumber;
    CStreamReader reader(stream, header_.raster_offset);
    return Codec_ReadEachRow(page, false, progress, [&](uint32_t y) {
      return reader.Read(page->rows->Row(y)) ? kOk : reader.FailureOr(kWarnFormatCorrupted);
    });
  }

  ErrCode PrepareWrite(CodecWritePage* page) override {
    return Codec_PrepareBlackWhite(page, kPaletteBlack, kPaletteWhite);
  }

  ErrCode Write(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress) override {
    Bytes header = {0, 0};
    AppendNumber(pages[0].info.width, &header);
    AppendNumber(pages[0].info.height, &header);
    RETURN_IF_FAILED(stream.Write(header));
    return Codec_WritePage(stream, pages[0], progress,
                           [](uint32_t, ByteSpan row, Bytes* out) { AppendBytes(out, row); });
  }

 private:
  WbmpHeader header_{};
};

}  // namespace

CodecDescriptor Codec_DescribeWbmp() {
  return {
      .format = kFormatWbmp,
      .display_name = W("WBMP - Wireless Mono Bitmap"),
      .filter = W("*.wbm;*.wbmp"),
      .short_name = W("Wireless Mono Bitmap"),
      .mime_type = W("image/x-wbmp"),
      .flags = kCodecReadsPages | kCodecWrites,
      .default_type = CodecImageType::kBlackWhite,
      .save_options = {CodecOptionDesc::NoYes(kPropDither, W("Use Dithering")).WithDefault(true)},
      .probe = Codec_WbmpProbe,
      .create = Codec_Create<CWbmpCodec>,
  };
}
