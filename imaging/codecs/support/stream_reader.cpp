#include "imaging/codecs/support/stream_reader.h"

#include <algorithm>

namespace {

// Probes want a few bytes and rasters many, so the buffer grows while reading goes on.
constexpr uint64_t kFirstBufferSize = 512;
constexpr uint64_t kLargestBufferSize = 65536;

}  // namespace

CStreamReader::CStreamReader(CStream& stream, uint64_t offset, uint64_t end)
    : stream_(stream), start_(offset), end_(std::min<uint64_t>(end, stream.GetSize())) {}

void CStreamReader::Seek(uint64_t position) {
  if (position < start_ || position - start_ > buffer_.size()) {
    start_ = position;
    buffer_.clear();
  }
  next_ = position - start_;
}

bool CStreamReader::Skip(uint64_t count) {
  const bool fits = count <= Remaining();
  Seek(Position() + std::min(count, Remaining()));
  return fits;
}

size_t CStreamReader::ReadSome(MutableByteSpan target) {
  size_t done = 0;
  while (done < target.size() && Peek() != kEnd) {
    const size_t count = std::min(target.size() - done, buffer_.size() - next_);
    std::copy_n(buffer_.data() + next_, count, target.data() + done);
    next_ += count;
    done += count;
  }
  return done;
}

bool CStreamReader::Fill() {
  if (Remaining() == 0 || Err_Failed(failure_)) return false;
  const uint64_t wanted =
      std::clamp<uint64_t>(buffer_.size() * 4, kFirstBufferSize, kLargestBufferSize);
  start_ = Position();
  next_ = 0;
  buffer_.resize(std::min(wanted, Remaining()));
  failure_ = stream_.ReadAt(buffer_, static_cast<int64_t>(start_)).Code();
  if (Err_Failed(failure_)) buffer_.clear();
  return !buffer_.empty();
}

bool Codec_StartsWith(CStream& stream, std::string_view signature) {
  Bytes start(signature.size());
  return CStreamReader(stream).Read(start) && AsText(start) == signature;
}
