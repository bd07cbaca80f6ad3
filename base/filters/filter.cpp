#include "base/filters/filter.h"

ErrCode Flt_Apply(CStream& destination, CStream& source, int64_t offset, int64_t length,
                  const FilterFunction& filter) {
  RETURN_IF_FAILED(source.SeekTo(offset));
  ByteSpan input;
  RETURN_IF_FAILED(source.LockRead(SeekOrigin::kCurrent, 0,
                                   length < 0 ? source.GetRemaining() : length, &input));
  Bytes output;
  const ErrCode code = Err_Guard(ErrFacilityId::kCodecs, [&] { return filter(input, &output); });
  RETURN_IF_FAILED(destination.Write(output));
  return code;
}
