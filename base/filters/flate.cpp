#include "base/filters/flate.h"

#include <algorithm>
#include <bit>

#include "base/filters/damage.h"
#include "base/filters/z_stream.h"

ErrCode Flt_FlateEncode(ByteSpan input, Bytes* output, int level) {
  // Clearing zlib's largest tables costs more than coding a short stream.
  const int memory_level = std::clamp(static_cast<int>(std::bit_width(input.size())) - 5, 4, 9);
  CZStream stream;
  const ZResult started = stream.DeflateInit(level, CZStream::kMaxWindowBits, memory_level);
  if (started == ZResult::kMemoryError) return kErrFltOutOfMemory;
  return started == ZResult::kOk && stream.DeflateTo(input, ZFlush::kFinish, output)
             ? kOk
             : kErrFltCompression;
}

ErrCode Flt_FlateDecode(ByteSpan input, Bytes* output, size_t limit) {
  CZStream stream;
  if (stream.InflateInit() != ZResult::kOk) return kErrFltOutOfMemory;
  stream.SetInput(input);

  const size_t start = output->size();
  ZResult result = ZResult::kOk;
  while (result == ZResult::kOk) {
    const size_t done = output->size() - start;
    const size_t wanted = std::max({done, stream.InputLeft() * 3, size_t{1024}});
    // One byte beyond the limit tells whether the data ends exactly there.
    output->resize(start + done + std::min(wanted, limit - done) + 1);
    stream.SetOutput(MutableByteSpan(*output).subspan(start + done));
    result = stream.Inflate();
    output->resize(output->size() - stream.OutputLeft());
    if (output->size() - start > limit) {
      output->pop_back();
      return kErrFltOutOfMemory;
    }
  }
  if (result == ZResult::kStreamEnd) return kOk;
  if (result == ZResult::kMemoryError) return kErrFltOutOfMemory;
  return DamageReport{.got = output->size() - start, .bad_code = true}.Outcome();
}
