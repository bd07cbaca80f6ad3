#include "base/filters/ccitt.h"

#include "base/filters/fax_decoder.h"
#include "base/filters/fax_encoder.h"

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

ErrCode Flt_CcittDecode(ByteSpan input, Bytes* output, const FaxParams& params, size_t limit) {
  if (!params.IsValid()) return kErrCoderCompression;
  CFaxDecoder decoder(params, input);
  for (Bytes row(params.RowSize()); decoder.DecodeRow(row); limit -= row.size()) {
    if (row.size() > limit) return kErrCoderOutOfMemory;
    AppendBytes(output, row);
  }
  return kOk;
}
