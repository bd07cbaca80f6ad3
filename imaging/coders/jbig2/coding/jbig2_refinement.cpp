#include "imaging/coders/jbig2/coding/jbig2_refinement.h"

namespace {

// Only the reference pixel in the centre is black.
constexpr unsigned kTypicalContexts[] = {0x100, 0x080};

// Three neighbouring pixels of a row, the rightmost in the lowest bit.
class CTriple {
 public:
  // Starts one pixel left of `x`.
  CTriple(const CJbig2Bitmap& bitmap, int64_t x, int64_t y)
      : bitmap_(bitmap), x_(x), y_(y), bits_(bitmap.Pixel(x - 1, y) << 1 | bitmap.Pixel(x, y)) {}

  unsigned Next() { return bits_ = (bits_ << 1 | bitmap_.Pixel(++x_, y_)) & 7; }

 private:
  const CJbig2Bitmap& bitmap_;
  int64_t x_;
  int64_t y_;
  unsigned bits_;
};

void DecodeRow(const CJbig2RefinementParams& params, const Jbig2Reference& reference, bool typical,
               Jbig2Contexts& contexts, CMqDecoder& decoder, int64_t y, CJbig2Bitmap* bitmap) {
  const int64_t reference_y = y - reference.dy;
  CTriple own_row_above(*bitmap, 0, y - 1);
  CTriple row_above(reference.bitmap, -reference.dx, reference_y - 1);
  CTriple row_level(reference.bitmap, -reference.dx, reference_y);
  CTriple row_below(reference.bitmap, -reference.dx, reference_y + 1);
  const auto [own_at, reference_at] = params.adaptive;
  unsigned pixel = 0;
  for (int64_t x = 0; x < bitmap->Width(); ++x) {
    const unsigned own = own_row_above.Next();
    const unsigned above = row_above.Next(), level = row_level.Next(), below = row_below.Next();
    if (typical && above == level && level == below && (level == 0 || level == 7)) {
      pixel = level & 1;
    } else if (params.template_number == 0) {
      const unsigned first = bitmap->Pixel(x + own_at.x, y + own_at.y);
      const unsigned second =
          reference.bitmap.Pixel(x - reference.dx + reference_at.x, reference_y + reference_at.y);
      pixel = decoder.DecodeBit(contexts[pixel | (own & 3) << 1 | first << 3 | below << 4 |
                                         level << 7 | (above & 3) << 10 | second << 12]);
    } else {
      pixel = decoder.DecodeBit(
          contexts[pixel | own << 1 | (below & 3) << 4 | level << 6 | (above & 2) << 8]);
    }
    if (pixel) bitmap->SetPixel(x, y);
  }
}

}  // namespace

void CJbig2RefinementParams::ReadAdaptivePixels(CByteReader& reader) {
  if (template_number != 0) return;
  for (Jbig2Offset& offset : adaptive) offset = Jbig2Offset::Read(reader);
}

Jbig2Contexts CJbig2RefinementParams::NewContexts() const {
  return Jbig2Contexts(template_number == 0 ? 1 << 13 : 1 << 10);
}

void Jbig2_DecodeRefinement(const CJbig2RefinementParams& params, const Jbig2Reference& reference,
                            Jbig2Contexts& contexts, CMqDecoder& decoder, CJbig2Bitmap* bitmap) {
  bool typical = false;
  for (uint32_t y = 0; y < bitmap->Height(); ++y) {
    if (params.typical_prediction) {
      typical ^= decoder.DecodeBit(contexts[kTypicalContexts[params.template_number]]) != 0;
    }
    DecodeRow(params, reference, typical, contexts, decoder, y, bitmap);
  }
}
