#include "base/filters/run_length.h"

#include <algorithm>

#include "base/byte_reader.h"
#include "base/filters/damage.h"

namespace {

constexpr size_t kMaxPacket = 128;
constexpr uint8_t kEndOfData = 128;

}  // namespace

ErrCode Flt_RunLengthEncode(ByteSpan input, Bytes* output) {
  if (input.empty()) return kErrFltInvalidArgument;
  const auto starts_run = [&](size_t i) {
    return i + 1 < input.size() && input[i] == input[i + 1];
  };
  while (!input.empty()) {
    const size_t most = std::min(input.size(), kMaxPacket);
    size_t count = 1;
    if (starts_run(0)) {
      while (count < most && input[count] == input[0]) ++count;
      output->insert(output->end(), {static_cast<uint8_t>(257 - count), input[0]});
    } else {
      while (count < most && !starts_run(count)) ++count;
      output->push_back(static_cast<uint8_t>(count - 1));
      AppendBytes(output, input.first(count));
    }
    input = input.subspan(count);
  }
  output->push_back(kEndOfData);
  return kOk;
}

ErrCode Flt_RunLengthDecode(ByteSpan input, Bytes* output, size_t limit) {
  const size_t start = output->size();
  for (CByteReader reader(input); !reader.AtEnd();) {
    const uint8_t length = reader.U8();
    if (length == kEndOfData) break;
    const ByteSpan rest = reader.Rest();
    const ByteSpan data = reader.Take(length < kEndOfData ? length + 1 : 1);
    const size_t room = limit - (output->size() - start);
    if (!reader.Ok()) {
      // Data that ends inside a run keeps what it has, as a cut Flate stream does.
      if (length < kEndOfData) AppendBytes(output, rest.first(std::min(rest.size(), room)));
      return DamageReport{.got = output->size() - start, .bad_code = true}.Outcome();
    }
    if (length < kEndOfData) {
      AppendBytes(output, data.first(std::min(data.size(), room)));
    } else {
      output->insert(output->end(), std::min<size_t>(257 - length, room), data[0]);
    }
    if (output->size() - start == limit && !reader.AtEnd()) return kErrFltOutOfMemory;
  }
  return kOk;
}
