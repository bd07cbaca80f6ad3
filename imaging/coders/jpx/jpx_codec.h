#pragma once

#include <optional>

#include "imaging/coders/coder_errors.h"
#include "imaging/coders/row_callbacks.h"

enum class JpxFormat { kJp2 = 0, kCodeStream = 1 };

// Describes the pixels that Codec_JpxDecode delivers: palettes are applied, samples are scaled and
// alpha is dropped, unless it is asked for (jpx_layout.h).
struct JpxHeader {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t components = 0;  // 1 (gray) or 3
  uint32_t bits = 0;        // 8, or 1 for one component (0 is black, highest bit first)
  // The bits of the first component as coded; samples of fewer than 8 are spread over the byte.
  uint32_t precision = 0;
  JpxFormat format = JpxFormat::kJp2;
  // Each pixel's colour is followed by its opacity, and `bits` is 8.
  bool alpha = false;

  size_t RowBytes() const { return (size_t{width} * (components + alpha) * bits + 7) / 8; }
};

inline constexpr int kJpxLosslessLevel = 100;

struct JpxEncodeParams {
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t components = 3;  // 1 (gray) or 3 (blue, green, red)
  uint32_t bits = 8;        // 8 or 1; the rows hold one byte a sample either way
  JpxFormat format = JpxFormat::kJp2;
  int level = kJpxLosslessLevel;  // the target size, in percent of the raw size
};

inline constexpr size_t kJpxProbeSize = 12;

// Coded data read by position, so that it need not be held whole: the decoder reads it mostly in
// order, and goes back only now and then.
class CJpxSource {
 public:
  virtual ~CJpxSource() = default;
  virtual uint64_t Size() const = 0;
  // Copies the bytes at `position` into `buffer` and gives how many there were: fewer only where
  // the data ends.
  virtual size_t Read(uint64_t position, MutableByteSpan buffer) = 0;
};

// Data held in memory.
class CJpxMemorySource final : public CJpxSource {
 public:
  explicit CJpxMemorySource(ByteSpan data) : data_(data) {}
  uint64_t Size() const override { return data_.size(); }
  size_t Read(uint64_t position, MutableByteSpan buffer) override;

 private:
  ByteSpan data_;
};

std::optional<JpxFormat> Codec_JpxProbeFormat(ByteSpan start);
ErrCode Codec_JpxReadHeader(ByteSpan data, JpxHeader* header);
ErrCode Codec_JpxReadHeader(CJpxSource& source, JpxHeader* header);
// Delivers the rows that the header describes; colour is blue, green, red. `keep_going`, if given,
// is told now and then how many bytes have been read, and stops the decoding by answering false.
// Data that is cut short gives what it holds, with kWarnCodecsCorrupted.
ErrCode Codec_JpxDecode(ByteSpan data, const CoderRowSink& sink,
                        const std::function<bool(size_t position)>& keep_going = {});
ErrCode Codec_JpxDecode(CJpxSource& source, const CoderRowSink& sink,
                        const std::function<bool(size_t position)>& keep_going = {});
// Appends the file to `output`.
ErrCode Codec_JpxEncode(const JpxEncodeParams& params, const CoderRowSource& source, Bytes* output);
