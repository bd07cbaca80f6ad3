#pragma once

#include <functional>

#include "base/error.h"
#include "base/io/stream.h"
#include "base/types.h"

enum class FilterKind {
  kAscii85 = 1,
  kRunLength,
  kFlate,
  kDct,
  kCcittG3,
  kCcittG4,
  kJpx,
  kLzw,
  kJbig2,
};

struct FilterEntry {
  FilterKind kind = FilterKind::kFlate;
  // The picture, for the filters that need one.
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t components = 1;
  int quality = 0;
  uint32_t jbig2_method = 0;

  bool operator==(const FilterEntry&) const = default;
};

// In the order in which they encode.
using FilterList = std::vector<FilterEntry>;

// Receives coded data a piece at a time, in order, as a coder gives it.
using PdfDataSink = std::function<ErrCode(ByteSpan piece)>;

// Flate, then ASCII85 when asked.
FilterList Flt_FlateList(bool ascii);

ErrCode Flt_EncodeStream(ByteSpan input, Bytes* output, const FilterList& filters);
// The same output, which goes to `output` in pieces as it is coded where Flate is the only filter.
ErrCode Flt_EncodeStreamTo(ByteSpan input, const PdfDataSink& output, const FilterList& filters);
// The same for the whole of `input`, which is read a piece at a time where Flate codes it first.
ErrCode Flt_EncodeStreamTo(CStream& input, const PdfDataSink& output, const FilterList& filters);
// The same for `count` rows of `row_size` bytes that `next_row` fills one at a time, each after
// the one before has been coded, where the first filter codes a row at a time (DCT and Flate).
// The output is that of Flt_EncodeStream over the rows one after the other; where the coders of a
// row at a time are the only filters, it goes to `output` in pieces as it is coded.
ErrCode Flt_EncodeRows(size_t row_size, uint32_t count,
                       const std::function<ErrCode(MutableByteSpan row)>& next_row,
                       const PdfDataSink& output, const FilterList& filters);
// Undoes every filter but those that lose data and JBIG2.
ErrCode Flt_DecodeStream(ByteSpan input, Bytes* output, const FilterList& filters);
// The Filter and DecodeParms lines of the stream's dictionary.
std::string Flt_WriteFilterEntry(const FilterList& filters, int jbig2_globals_number = 0);
