#pragma once

#include "base/filters/fax_params.h"
#include "pdf/objects/model/dictionary.h"

enum class PdfFilterKind {
  kUnknown,
  kAsciiHex,
  kAscii85,
  kLzw,
  kFlate,
  kRunLength,
  kCcittFax,
  kJbig2,
  kDct,
  kJpx,
  kCrypt,
};

struct PdfFilterRecord {
  PdfFilterKind kind = PdfFilterKind::kUnknown;
  // Its entry of DecodeParms. A kUnknown record keeps here the Filter and DecodeParms of the
  // stream as they stood, to be written back as they were.
  CPdfDictionary params;
};

// The first filter is undone first. A list that we cannot undo, for a name that we do not know or
// parameters that fit no filter, is a single kUnknown record: such a stream can still be copied.
using PdfFilterList = std::vector<PdfFilterRecord>;

inline bool Pdf_IsUndecodable(const PdfFilterList& filters) {
  return !filters.empty() && filters.front().kind == PdfFilterKind::kUnknown;
}

// What DCT and JPX data say about their own samples. All zero for other filters.
struct PdfDecodedImage {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t components = 0;
  uint32_t bits_per_component = 0;
  // JPEG 2000 samples of fewer bits as coded, which the decoder spreads over 8.
  uint32_t coded_bits = 0;
};

// For the DCT and JPX encoders, which take gray or blue, green, red.
struct PdfEncodeParams {
  uint32_t width = 0;
  uint32_t height = 0;
  bool gray = false;
  int quality = 75;
};

// Takes the abbreviations too.
PdfFilterKind Pdf_FilterKindFromName(std::string_view name);
// The parameters of CCITTFaxDecode, with their defaults.
FaxParams Pdf_GetFaxParams(const CPdfDictionary& params);

// The Crypt entry of a stream's Filter list, which says how its data is encrypted rather than
// coded.
struct PdfCryptEntry {
  bool is_present = false;
  bool is_first = false;
  CPdfDictionary params;
};

// Reads the Filter and DecodeParms entries of a stream dictionary. kErrPdfBadStructure, with the
// key as its subject, when an entry or one of its members is a reference that does not resolve:
// how the data is coded would then be unknown. With `crypt`, the first Crypt entry leaves the list
// for it, also from a list that we cannot undo (kErrPdfBadDecodeParms when its parameters cannot
// be told apart).
ErrCode Pdf_ReadFilterList(const CPdfDictionary& dictionary, PdfFilterList* filters,
                           PdfCryptEntry* crypt = nullptr);
void Pdf_WriteFilterList(const PdfFilterList& filters, CPdfDictionary* dictionary);

// What a picture's dictionary says that its samples take, for the filter that gives them. A filter
// stops there, as a success, since the reader uses no more. Zeros where it is not known.
struct PdfSampleBound {
  size_t bytes = 0;     // Flate and LZW
  uint32_t width = 0;   // CCITT: the pixels of a row
  uint32_t height = 0;  // CCITT: the rows
};

// The CCITTFaxDecode parameters; kErrPdfBadDecodeParms, with a message, for rows that a fax row
// cannot have.
ErrCode Pdf_ReadFaxParams(const CPdfDictionary& params, FaxParams* fax);

// Both append to `output`. A warning tells of damage. kErrPdfUnsupportedFilter and
// kErrPdfBadDecodeParms have the filter as their subject.
ErrCode Pdf_DecodeFilter(const PdfFilterRecord& filter, ByteSpan input, Bytes* output,
                         PdfDecodedImage* image, const PdfSampleBound& bound = {});
ErrCode Pdf_EncodeFilter(const PdfFilterRecord& filter, ByteSpan input, Bytes* output,
                         const PdfEncodeParams& picture = {});
