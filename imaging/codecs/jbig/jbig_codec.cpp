#include "imaging/codecs/jbig/jbig_codec.h"

#include <algorithm>

extern "C" {
#include <jbig.h>
}

#include "base/byte_reader.h"
#include "base/filters/damage.h"
#include "base/scope_exit.h"
#include "imaging/codecs/support/page_checks.h"
#include "imaging/codecs/support/row_loops.h"
#include "imaging/codecs/support/stream_reader.h"

namespace {

constexpr uint32_t kPropLayers = FourCC("LAYE");
constexpr size_t kHeaderSize = 20;
constexpr size_t kBlockSize = 8192;
constexpr uint32_t kHeightUnknown = 0xFFFFFFFF;
constexpr uint8_t kOrderReserved = 0xF0;
constexpr uint8_t kOptionsReserved = 0x80;
constexpr uint8_t kLargestTemplateOffset = 127;
constexpr uint8_t kLargestUsualTemplateOffset = 32;
// Each layer doubles the size, which has 32 bits.
constexpr uint8_t kHighestLayer = 31;

// The bi-level image header, with the names of T.82.
struct JbigHeader {
  uint8_t dl, d, p, reserved;
  uint32_t xd, yd, l0;
  uint8_t mx, my, order, options;
};

CodecMatch Judge(const JbigHeader& h) {
  if (h.d < h.dl || h.reserved || (h.order & kOrderReserved) || (h.options & kOptionsReserved) ||
      (h.dl && h.p)) {
    return CodecMatch::kNone;
  }
  if (h.yd == kHeightUnknown) return CodecMatch::kWeak;
  if (!h.p || !h.xd || !h.yd || !h.l0 || h.mx > kLargestTemplateOffset) return CodecMatch::kNone;
  const bool unusual_order = h.d != h.dl && (h.order & (JBG_HITOLO | JBG_SEQ));
  return h.mx > kLargestUsualTemplateOffset || h.my || unusual_order ? CodecMatch::kWeak
                                                                     : CodecMatch::kCertain;
}

CodecMatch ReadHeader(CStream& stream, JbigHeader* header) {
  uint8_t bytes[kHeaderSize];
  if (!CStreamReader(stream).Read(bytes)) return CodecMatch::kNone;
  CByteReader in(bytes);
  *header = {in.U8(),  in.U8(), in.U8(), in.U8(), in.U32(), in.U32(),
             in.U32(), in.U8(), in.U8(), in.U8(), in.U8()};
  return Judge(*header);
}

CodecMatch Codec_JbigProbe(CStream& stream) {
  JbigHeader header;
  return ReadHeader(stream, &header);
}

// The lines that a decoder stopped by the end of the data has finished. Only an image of one
// layer and one plane is decoded line by line into its place; its loops other than the stripes'
// stay at 0, whatever their order.
uint64_t FinishedLines(const jbg_dec_state& decoder) {
  if (decoder.d != 0 || decoder.planes != 1 || !decoder.lhp[0] || decoder.l0 == 0) return 0;
  const uint64_t stripe = uint64_t{decoder.ii[0]} + decoder.ii[1] + decoder.ii[2];
  return std::min<uint64_t>(decoder.yd, stripe * decoder.l0 + decoder.i);
}

// Of the `lines` of the header.
ErrCode Decode(CStream& stream, CProgress& progress, uint32_t lines, jbg_dec_state* decoder) {
  CStreamReader reader(stream);
  Bytes block(kBlockSize);
  for (int result = JBG_EAGAIN; result != JBG_EOK;) {
    const size_t size = reader.ReadSome(block);
    if (size == 0) RETURN_IF_FAILED(reader.FailureOr(kOk));
    if (size != 0) result = jbg_dec_in(decoder, block.data(), size, nullptr);
    if (size == 0 || (result != JBG_EOK && result != JBG_EAGAIN)) {
      return DamageReport{.expected = lines, .got = FinishedLines(*decoder), .bad_code = size != 0}
          .Outcome();
    }
    if (!progress.Step(static_cast<uint32_t>(size))) return kErrFormatCancelled;
  }
  return kOk;
}

// What the plane that is `rank` places from the last adds to a gray level.
uint8_t PlaneWeight(int planes, int rank) {
  const int bits = planes > 4 ? 1 : planes > 2 ? 2 : 4;
  return static_cast<uint8_t>(((1 << bits) - 1) << (8 - bits * (rank + 1)));
}

void CopyRow(const jbg_dec_state& decoder, uint32_t y, MutableByteSpan row) {
  const size_t row_bytes = (jbg_dec_getwidth(&decoder) + 7) / 8;
  const int planes = jbg_dec_getplanes(&decoder);
  for (int rank = 0; rank < std::min(planes, 8); ++rank) {
    const ByteSpan bits(jbg_dec_getimage(&decoder, planes - 1 - rank) + y * row_bytes, row_bytes);
    if (planes == 1) {
      std::copy(bits.begin(), bits.end(), row.begin());
      return;
    }
    const uint8_t weight = PlaneWeight(planes, rank);
    for (size_t x = 0; x < row.size(); ++x) {
      if (Codec_GetPacked(bits, x, 1)) row[x] |= weight;
    }
  }
}

// The library answers for a finished image only: these come from its working image, whose rows
// below them stay white.
void CopyFinishedLines(const jbg_dec_state& decoder, CodecPageInfo* page) {
  const size_t row_bytes = (decoder.xd + 7) / 8;
  const uint64_t lines = std::min<uint64_t>(FinishedLines(decoder), page->height);
  for (uint64_t y = 0; y < lines; ++y) {
    const ByteSpan bits(decoder.lhp[0][0] + y * row_bytes, row_bytes);
    std::ranges::copy(bits, page->rows->Row(static_cast<uint32_t>(y)).begin());
  }
  page->missing_rows = RowSpan::Beyond(static_cast<uint32_t>(lines), page->height);
}

class CJbigCodec final : public CodecOps {
 public:
  ErrCode Open(CStream& stream, uint32_t* page_count) override {
    if (ReadHeader(stream, &header_) != CodecMatch::kCertain) {
      return Codec_Unsupported("no JBIG header");
    }
    if (header_.d > kHighestLayer) return kErrFormatCorrupted;
    *page_count = 1;
    // The library ends the process when it cannot allocate its planes.
    return Codec_CheckPageSize(RoundUpTo<uint64_t>(header_.xd, 8),
                               uint64_t{header_.yd} * DivideRoundingUp<uint32_t>(header_.p, 8));
  }

  ErrCode GetPageInfo(uint32_t index, CStream&, CodecPageInfo* page) override {
    if (index != 0) return kErrFormatPageNumber;
    page->width = header_.xd;
    page->height = header_.yd;
    if (header_.p == 1) {
      page->SetTwoColors(kPaletteWhite, kPaletteBlack);
    } else {
      page->pixel_type = PagePixelType::kGray8;
      page->colors_used = 1u << std::min<int>(header_.p, 8);
    }
    CPropSet& properties = page->properties;
    properties.SetInt(kPropImageType,
                      header_.p == 1 ? CodecImageType::kBlackWhite : CodecImageType::kGray8);
    properties.SetInt(kPropFormat, kFormatJbig);
    properties.SetInt(kPropCompression, CodecCompression::kJbig);
    properties.SetInt(kPropBitsPerPixel, header_.p);
    properties.SetInt(kPropLayers, header_.d - header_.dl + 1);
    properties.SetInt(kPropStriped, DivideRoundingUp(header_.yd, 1u << header_.d) > header_.l0);
    return kOk;
  }

  ErrCode ReadPage(uint32_t index, CStream& stream, CodecPageInfo* page, ConvertRequests*,
                   CProgress& progress) override {
    if (index != 0) return kErrFormatPageNumber;
    jbg_dec_state decoder{};
    jbg_dec_init(&decoder);
    progress.BeginArea(ClampCast<uint32_t>(stream.GetSize() + header_.yd), header_.xd, header_.yd);
    const CScopeExit finish([&] {
      jbg_dec_free(&decoder);
      progress.End();
    });
    const ErrCode decoded = Decode(stream, progress, header_.yd, &decoder);
    RETURN_IF_FAILED(decoded);
    if (decoded != kOk) {
      CopyFinishedLines(decoder, page);
      return decoded;
    }
    if (jbg_dec_getwidth(&decoder) != header_.xd || jbg_dec_getplanes(&decoder) != header_.p) {
      return kErrFormatCorrupted;
    }
    // A NEWLEN marker may have shortened the image.
    const auto height = std::min<uint64_t>(header_.yd, jbg_dec_getheight(&decoder));
    for (uint32_t y = 0; y < height; ++y) {
      CopyRow(decoder, y, page->rows->Row(y));
      if (!progress.Step()) return kErrFormatCancelled;
    }
    return kOk;
  }

 private:
  JbigHeader header_{};
};

CodecOptionList PageProperties() {
  using Option = CodecOptionDesc;
  return {
      Option::Choice(kPropImageType, W("Image Type"),
                     {{CodecImageType::kBlackWhite, W("Black-and-White")},
                      {CodecImageType::kGray8, W("Gray")}}),
      Option::Choice(
          kPropCompression, W("Compression"),
          {{CodecCompression::kJbig, W("ISO JBIG")}, {CodecCompression::kAbic, W("ABIC")}}),
      Option::Range(kPropBitsPerPixel, W("Bit Planes"), 1, 255),
      Option::Range(kPropLayers, W("Resolution Layers"), 1, 255),
      Option::NoYes(kPropStriped, W("Striped")),
      Option::Text(kPropComment, W("Comment")),
  };
}

}  // namespace

CodecDescriptor Codec_DescribeJbig() {
  return {
      .format = kFormatJbig,
      .display_name = W("JBIG - Joint Bi-level Image experts Group"),
      .filter = W("*.jbg"),
      .short_name = W("Joint Bi-level Image experts Group"),
      .mime_type = W("image/x-jbig"),
      .flags = kCodecReadsPages | kCodecMultiPage,
      .page_properties = PageProperties(),
      .probe = Codec_JbigProbe,
      .create = Codec_Create<CJbigCodec>,
  };
}
