#pragma once

#include "imaging/coders/jbig2/segments/jbig2_budget.h"
#include "imaging/coders/jbig2/segments/jbig2_field_reader.h"
#include "imaging/coders/jbig2/segments/jbig2_referred.h"

enum class Jbig2Corner { kBottomLeft = 0, kTopLeft = 1, kBottomRight = 2, kTopRight = 3 };

// The text region procedure (T.88 6.4). The defaults are those of a dictionary's aggregates.
class CJbig2TextRegion {
 public:
  struct Params {
    bool refine = true;
    unsigned log_strips = 0;
    Jbig2Corner corner = Jbig2Corner::kTopLeft;
    bool transposed = false;
    Jbig2Operator op = Jbig2Operator::kOr;
    int delta_s_offset = 0;
    CJbig2RefinementParams refinement;
  };

  // Decodes a segment's data, from behind the region information, into a white bitmap.
  static ErrCode DecodeSegment(CByteReader& reader, const Jbig2Referred& referred,
                               CJbig2Budget& budget, CJbig2Bitmap* region);

  CJbig2TextRegion(const Params& params, const Jbig2Symbols& symbols, CJbig2FieldReader& fields,
                   Jbig2Contexts& refinement_contexts, CJbig2Budget& budget)
      : params_(params),
        symbols_(symbols),
        fields_(fields),
        refinement_contexts_(refinement_contexts),
        budget_(budget) {}

  ErrCode Decode(uint64_t instance_count, CJbig2Bitmap* region);

 private:
  ErrCode DecodeInstance(int64_t strip_t, int64_t* s, CJbig2Bitmap* region);
  ErrCode Refine(const CJbig2Bitmap& symbol, CJbig2Bitmap* refined);
  void Place(const CJbig2Bitmap& instance, int64_t t, int64_t* s, CJbig2Bitmap* region) const;

  Params params_;
  const Jbig2Symbols& symbols_;
  CJbig2FieldReader& fields_;
  Jbig2Contexts& refinement_contexts_;
  CJbig2Budget& budget_;
};
