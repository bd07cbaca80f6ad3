#pragma once

#include "base/error.h"
#include "base/types.h"

struct PdfPredictorParams {
  uint32_t predictor = 1;
  uint32_t colors = 1;
  uint32_t bits_per_component = 8;
  uint32_t columns = 1;
};

// Undoes the TIFF (2) or a PNG (10 to 15) predictor and appends the rows; any other copies.
ErrCode Pdf_DecodePredictor(ByteSpan input, const PdfPredictorParams& params, Bytes* output);
