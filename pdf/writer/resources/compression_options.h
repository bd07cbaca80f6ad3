#pragma once

#include "pdf/writer/pdfw_types.h"

// The methods are made of PdfwImageMethod.
struct PdfCompressionOptions {
  bool compress_content = false;
  bool ascii = false;
  uint32_t color_method = kPdfwMethodDct | kPdfwMethodFlate;
  uint32_t quality = 100;
  uint32_t indexed_method = kPdfwMethodLzw;
  uint32_t mono_method = kPdfwMethodCcittG4;
  uint32_t jbig2_method = 1;
};
