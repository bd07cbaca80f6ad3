#include "imaging/coders/jbig2/coding/jbig2_generic.h"

#include <algorithm>

#include "base/filters/fax_decoder.h"

namespace {

// With the adaptive pixels in their nominal places a context is three runs of pixels: from the
// lowest bit up, those to the left, those of the row above and those of the row above that.
struct Shape {
  int left_count;
  int above_count;
  int above_lead;  // how far the run reaches to the right
  int top_count;
  int top_lead;
  unsigned typical_context;
  std::array<int, 4> adaptive_bits;
};

constexpr Shape kShapes[] = {
    {4, 7, 3, 5, 2, 0x9B25, {4, 10, 11, 15}},
    {3, 6, 3, 4, 2, 0x0795, {3}},
    {2, 5, 2, 3, 1, 0x00E5, {2}},
    {4, 6, 2, 0, 0, 0x0195, {4}},
};

// The two rows above the one being coded, with white beyond the width.
class CRowWindow {
 public:
  explicit CRowWindow(const CJbig2Bitmap& bitmap)
      : bitmap_(bitmap), above_(bitmap.RowBytes() + 1), top_(above_) {}

  void AdvancePast(uint32_t y) {
    above_.swap(top_);
    std::ranges::copy(bitmap_.Row(y), above_.begin());
    if (bitmap_.Width() > 0) above_[bitmap_.RowBytes() - 1] &= bitmap_.LastByteMask();
  }

  // Calls code(x, nominal context), which answers the pixel, along one row.
  template <unsigned kTemplate, typename Code>
  void Scan(Code code) const {
    constexpr Shape kShape = kShapes[kTemplate];
    const uint32_t width = bitmap_.Width();
    uint32_t left = 0, above = above_[0], top = top_[0];
    for (uint32_t x = 0; x < width;) {
      above = above << 8 | above_[x / 8 + 1];
      top = top << 8 | top_[x / 8 + 1];
      for (int bit = 15; bit >= 8 && x < width; --bit, ++x) {
        const uint32_t upper = Low(top >> (bit - kShape.top_lead), kShape.top_count)
                                   << kShape.above_count |
                               Low(above >> (bit - kShape.above_lead), kShape.above_count);
        left = left << 1 | code(x, upper << kShape.left_count | Low(left, kShape.left_count));
      }
    }
  }

 private:
  static constexpr uint32_t Low(uint32_t bits, int count) { return bits & ((1u << count) - 1); }

  const CJbig2Bitmap& bitmap_;
  Bytes above_;
  Bytes top_;
};

uint32_t Adapt(uint32_t context, const CJbig2GenericParams& params, const CJbig2Bitmap& bitmap,
               int64_t x, int64_t y) {
  for (size_t i = 0; i < params.AdaptiveCount(); ++i) {
    const int bit = kShapes[params.template_number].adaptive_bits[i];
    const unsigned pixel = bitmap.Pixel(x + params.adaptive[i].x, y + params.adaptive[i].y);
    context = (context & ~(1u << bit)) | pixel << bit;
  }
  return context;
}

template <unsigned kTemplate>
void DecodeRows(const CJbig2GenericParams& params, Jbig2Contexts& contexts, CMqDecoder& decoder,
                CJbig2Bitmap* bitmap) {
  const bool nominal = params.adaptive == CJbig2GenericParams(kTemplate).adaptive;
  CRowWindow window(*bitmap);
  bool typical = false;
  for (uint32_t y = 0; y < bitmap->Height(); window.AdvancePast(y++)) {
    if (params.typical_prediction) {
      typical ^= decoder.DecodeBit(contexts[kShapes[kTemplate].typical_context]) != 0;
    }
    if (typical) {
      if (y > 0) std::ranges::copy(bitmap->Row(y - 1), bitmap->Row(y).begin());
      continue;
    }
    window.Scan<kTemplate>([&](uint32_t x, uint32_t context) {
      if (params.skip && params.skip->Pixel(x, y)) return 0u;
      if (!nominal) context = Adapt(context, params, *bitmap, x, y);
      const unsigned pixel = decoder.DecodeBit(contexts[context]);
      if (pixel) bitmap->SetPixel(x, y);
      return pixel;
    });
  }
}

}  // namespace

CJbig2GenericParams::CJbig2GenericParams(unsigned number)
    : template_number(number),
      adaptive{{{kShapes[number].above_lead, -1}, {-3, -1}, {2, -2}, {-2, -2}}} {}

void CJbig2GenericParams::ReadAdaptivePixels(CByteReader& reader) {
  for (size_t i = 0; i < AdaptiveCount(); ++i) adaptive[i] = Jbig2Offset::Read(reader);
}

Jbig2Contexts CJbig2GenericParams::NewContexts() const {
  const Shape& shape = kShapes[template_number];
  return Jbig2Contexts(size_t{1} << (shape.left_count + shape.above_count + shape.top_count));
}

void Jbig2_DecodeGeneric(const CJbig2GenericParams& params, Jbig2Contexts& contexts,
                         CMqDecoder& decoder, CJbig2Bitmap* bitmap) {
  constexpr std::array kDecoders = {DecodeRows<0>, DecodeRows<1>, DecodeRows<2>, DecodeRows<3>};
  kDecoders[params.template_number](params, contexts, decoder, bitmap);
}

bool Jbig2_DecodeGenericMmr(CByteReader& reader, CJbig2Bitmap* bitmap) {
  const FaxParams params = {.k = -1, .columns = bitmap->Width(), .black_is_1 = true};
  if (!params.IsValid()) return bitmap->Width() == 0;
  CFaxDecoder decoder(params, reader.Rest());
  for (uint32_t y = 0; y < bitmap->Height(); ++y) {
    if (!decoder.DecodeRow(bitmap->Row(y))) return false;
  }
  reader.Skip(decoder.FinishBlock());
  return !decoder.SawDamage();
}

void Jbig2_EncodeGeneric(Jbig2Contexts& contexts, CMqEncoder& encoder, const CJbig2Bitmap& bitmap) {
  CRowWindow window(bitmap);
  for (uint32_t y = 0; y < bitmap.Height(); window.AdvancePast(y++)) {
    const ByteSpan row = bitmap.Row(y);
    window.Scan<0>([&](uint32_t x, uint32_t context) {
      const unsigned pixel = row[x / 8] >> (7 - x % 8) & 1;
      encoder.EncodeBit(pixel, contexts[context]);
      return pixel;
    });
  }
}
