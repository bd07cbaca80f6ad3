#pragma once

#include "base/filters/fax_params.h"
#include "base/types.h"
#include "pdf/objects/model/object.h"

enum class PdfFilterKind {
  kUnknown = 0,
  kAsciiHex = 1,
  kAscii85 = 2,
  kLzw = 3,
  kFlate = 4,
  kRunLength = 5,
  kCcittFax = 6,
  kJbig2 = 7,
  kDct = 8,
  kJpx = 9,
  kCrypt = 10,
};

struct PdfPredictorParams {
  uint32_t predictor = 1;
  uint32_t colors = 1;
  uint32_t bits_per_component = 8;
  uint32_t columns = 1;
};

// One filter with its decode parameters; each kind uses only its own.
struct PdfFilterRecord {
  PdfFilterKind kind = PdfFilterKind::kUnknown;
  PdfPredictorParams prediction;  // LZW and Flate
  uint32_t early_change = 1;
  FaxParams fax;
  uint32_t damaged_rows_before_error = 0;
  std::optional<uint32_t> color_transform;
  CPdfIndirectObject* jbig2_globals = nullptr;
  std::string crypt_name;
};

// In the order of a Filter array: the first is undone first.
using PdfFilterList = std::vector<PdfFilterRecord>;

// Takes the abbreviations too.
PdfFilterKind Pdf_FilterKindFromName(std::string_view name);
std::string_view Pdf_FilterName(PdfFilterKind kind);

// From and to the Filter and DecodeParms entries of a stream's dictionary.
ErrCode Pdf_ReadFilterList(const CPdfDictionary& dictionary, PdfFilterList* filters);
ErrCode Pdf_WriteFilterList(const PdfFilterList& filters, CPdfDictionary* dictionary);
