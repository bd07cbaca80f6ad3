#include "imaging/coders/filters/dct_rows.h"

#include <utility>

ErrCode CDctRows::Open(ByteSpan input, MoreInput more) {
  RETURN_IF_FAILED(codec_.PrepareDecode(input, &header_, std::move(more)));
  header_.precision = 8;  // as decoded
  return kOk;
}

bool CDctRows::Next(MutableByteSpan row) {
  has_ended_ = has_ended_ || given_ == header_.height || Err_Failed(codec_.NextRow(row));
  if (has_ended_) return false;
  ++given_;
  return true;
}

ErrCode CDctRows::Found() const {
  return has_ended_ && given_ < header_.height ? kWarnCodecsCorrupted : codec_.RowsFound();
}
