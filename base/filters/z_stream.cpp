#include "base/filters/z_stream.h"

#include <zlib.h>

#include <algorithm>

#include "base/checked_math.h"

CZStream::CZStream() : stream_(std::make_unique<z_stream>()) {}

CZStream::~CZStream() { End(); }

ZResult CZStream::InflateInit(int window_bits) {
  if (mode_ != Mode::kNone) return ZResult::kAlreadyStarted;
  const auto result = static_cast<ZResult>(inflateInit2(stream_.get(), window_bits));
  if (result == ZResult::kOk) mode_ = Mode::kInflate;
  return result;
}

ZResult CZStream::DeflateInit(int level, int window_bits, int memory_level, ZStrategy strategy) {
  if (mode_ != Mode::kNone) {
    return Run([&](z_stream* stream) { return deflateParams(stream, level, Z_DEFAULT_STRATEGY); });
  }
  const auto result = static_cast<ZResult>(deflateInit2(
      stream_.get(), level, Z_DEFLATED, window_bits, memory_level, static_cast<int>(strategy)));
  if (result == ZResult::kOk) mode_ = Mode::kDeflate;
  return result;
}

void CZStream::Reset() {
  if (mode_ == Mode::kDeflate) deflateReset(stream_.get());
  if (mode_ == Mode::kInflate) inflateReset(stream_.get());
}

void CZStream::End() {
  if (mode_ == Mode::kDeflate) deflateEnd(stream_.get());
  if (mode_ == Mode::kInflate) inflateEnd(stream_.get());
  mode_ = Mode::kNone;
}

template <typename Call>
ZResult CZStream::Run(Call call) {
  stream_->next_in = input_.data();
  stream_->avail_in = ClampCast<uInt>(input_.size());
  stream_->next_out = output_.data();
  stream_->avail_out = ClampCast<uInt>(output_.size());
  const int result = call(stream_.get());
  input_ = input_.subspan(stream_->next_in - input_.data());
  output_ = output_.subspan(stream_->next_out - output_.data());
  return static_cast<ZResult>(result);
}

ZResult CZStream::Inflate(ZFlush flush) {
  return Run([&](z_stream* stream) { return inflate(stream, static_cast<int>(flush)); });
}

ZResult CZStream::InflateSync() { return Run(inflateSync); }

ZResult CZStream::Deflate(ZFlush flush) {
  // zlib counts in 32 bits, and must not finish before it has seen everything.
  if (!CheckedCast<uInt>(input_.size())) flush = ZFlush::kNone;
  return Run([&](z_stream* stream) { return deflate(stream, static_cast<int>(flush)); });
}

bool CZStream::DeflateTo(ByteSpan input, ZFlush flush, Bytes* output) {
  SetInput(input);
  ZResult result;
  do {
    const size_t start = output->size();
    output->resize(start + std::clamp<size_t>(input_.size() / 2, 1024, 1 << 20));
    SetOutput(MutableByteSpan(*output).subspan(start));
    result = Deflate(flush);
    output->resize(output->size() - OutputLeft());
  } while (result == ZResult::kOk && (OutputLeft() == 0 || InputLeft() > 0));
  SetOutput({});
  return result >= ZResult::kOk || result == ZResult::kBufferError;
}
