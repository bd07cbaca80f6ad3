#pragma once

#include <memory>

#include "base/types.h"

struct z_stream_s;

// zlib's own values.
enum class ZResult {
  kOk = 0,
  kStreamEnd = 1,
  kNeedDictionary = 2,
  kAlreadyStarted = -1,
  kStreamError = -2,
  kDataError = -3,
  kMemoryError = -4,
  kBufferError = -5,  // no progress is possible: more input or more room is needed
};
enum class ZFlush { kNone = 0, kSync = 2, kFinish = 4 };
enum class ZStrategy { kDefault = 0, kFiltered = 1, kHuffmanOnly = 2, kRle = 3 };

// One zlib stream, for callers that code piece by piece.
class CZStream {
 public:
  static constexpr int kMaxWindowBits = 15;

  CZStream();
  ~CZStream();

  ZResult InflateInit(int window_bits = kMaxWindowBits);
  // On a started stream this only changes the level.
  ZResult DeflateInit(int level, int window_bits = kMaxWindowBits, int memory_level = 8,
                      ZStrategy strategy = ZStrategy::kDefault);
  void Reset();
  void End();

  void SetInput(ByteSpan input) { input_ = input; }
  void SetOutput(MutableByteSpan output) { output_ = output; }
  size_t InputLeft() const { return input_.size(); }
  size_t OutputLeft() const { return output_.size(); }

  ZResult Inflate(ZFlush flush = ZFlush::kNone);
  ZResult InflateSync();
  ZResult Deflate(ZFlush flush);
  // Deflates all of `input` and appends whatever zlib gives out. False on an error.
  bool DeflateTo(ByteSpan input, ZFlush flush, Bytes* output);

 private:
  enum class Mode { kNone, kDeflate, kInflate };

  template <typename Call>
  ZResult Run(Call call);

  std::unique_ptr<z_stream_s> stream_;
  Mode mode_ = Mode::kNone;
  ByteSpan input_;
  MutableByteSpan output_;
};
