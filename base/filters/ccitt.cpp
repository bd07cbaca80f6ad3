#include "base/filters/ccitt.h"

#include <algorithm>

#include "base/filters/damage.h"
#include "base/filters/fax_decoder.h"
#include "base/filters/fax_encoder.h"
#include "base/filters/filter.h"

ErrCode Flt_CcittEncode(ByteSpan input, Bytes* output, const FaxParams& params) {
  if (!params.IsValid()) return kErrCoderCompression;
  const size_t available = input.size() / params.RowSize();
  if (available < params.rows) return kErrCoderCompression;

  CFaxEncoder encoder(params, output);
  for (size_t row = 0; row < (params.rows == 0 ? available : params.rows); ++row) {
    encoder.EncodeRow(input.subspan(row * params.RowSize()));
  }
  encoder.Finish();
  return kOk;
}

ErrCode Flt_CcittDecode(ByteSpan input, Bytes* output, const FaxParams& params, size_t limit,
                        FaxOutputSize size) {
  if (!params.IsValid()) return kErrCoderCompression;
  const size_t row_size = size.columns != 0 ? (size_t{size.columns} + 7) / 8 : params.RowSize();
  if (size.rows != 0) {
    if (row_size > limit / size.rows) return kErrCoderOutOfMemory;
    // A coded row takes a bit at least, so data that is cut short reserves no more than it holds.
    const size_t rows = std::min<size_t>(size.rows, input.size() * 8 + 1);
    output->reserve(output->size() + row_size * rows);
  }
  CFaxDecoder decoder(params, input);
  // Beyond the coded width a row stays white.
  Bytes row(row_size, params.black_is_1 ? 0x00 : 0xFF);
  const uint32_t expected = size.rows != 0 ? size.rows : params.rows;
  size_t done = 0;
  for (; (size.rows == 0 || done < size.rows) && decoder.DecodeRow(row); ++done) {
    if (row.size() > limit) return kErrCoderOutOfMemory;
    limit -= row.size();
    AppendBytes(output, row);
  }
  return DamageReport{.expected = expected, .got = done, .bad_code = decoder.SawDamage()}.Outcome();
}
