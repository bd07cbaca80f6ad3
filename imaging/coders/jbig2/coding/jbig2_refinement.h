#pragma once

// The generic refinement procedure (T.88 6.3).

#include "imaging/coders/jbig2/coding/jbig2_generic.h"

struct CJbig2RefinementParams {
  // Only template 0 has them.
  void ReadAdaptivePixels(CByteReader& reader);
  Jbig2Contexts NewContexts() const;

  unsigned template_number = 0;
  std::array<Jbig2Offset, 2> adaptive{};
  bool typical_prediction = false;
};

// The bitmap that is refined, and where its corner lies in the result.
struct Jbig2Reference {
  const CJbig2Bitmap& bitmap;
  int64_t dx = 0;
  int64_t dy = 0;
};

// Fills a white bitmap of the result's size.
void Jbig2_DecodeRefinement(const CJbig2RefinementParams& params, const Jbig2Reference& reference,
                            Jbig2Contexts& contexts, CMqDecoder& decoder, CJbig2Bitmap* bitmap);
