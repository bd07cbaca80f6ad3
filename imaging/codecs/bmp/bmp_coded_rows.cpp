#include "imaging/codecs/bmp/bmp_coded_rows.h"

ErrCode CBmpCodedRows::Add(Bytes row) {
  if (!spill_.IsOpen() && Size() + row.size() > kMemoryBudget) {
    RETURN_IF_FAILED(spill_.OpenTemp(W("bmp")));
    for (const Bytes& held : held_) RETURN_IF_FAILED(spill_.Write(held));
    std::vector<Bytes>().swap(held_);
  }
  ends_.push_back(Size() + row.size());
  if (spill_.IsOpen()) return spill_.Write(row).Code();
  row.shrink_to_fit();
  held_.push_back(std::move(row));
  return kOk;
}

ErrCode CBmpCodedRows::WriteLastFirst(CStream& out) {
  if (!spill_.IsOpen()) {
    for (auto row = held_.rbegin(); row != held_.rend(); ++row) RETURN_IF_FAILED(out.Write(*row));
    return kOk;
  }
  Bytes row;
  for (size_t i = ends_.size(); i-- > 0;) {
    const uint64_t start = i == 0 ? 0 : ends_[i - 1];
    RETURN_IF_FAILED(Strm_ReadRange(spill_, static_cast<int64_t>(start),
                                    static_cast<int64_t>(ends_[i] - start), &row));
    RETURN_IF_FAILED(out.Write(row));
  }
  return kOk;
}
