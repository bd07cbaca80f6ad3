#pragma once

#include <optional>

#include "imaging/coders/jbig2/coding/mq_decoder.h"
#include "imaging/coders/jbig2/coding/mq_encoder.h"

// Arithmetic coding of one kind of integer (T.88 A.2). An empty value is "out of band".
class CJbig2IntContexts {
 public:
  std::optional<int64_t> Decode(CMqDecoder& decoder);
  void Encode(CMqEncoder& encoder, std::optional<int64_t> value);

 private:
  std::array<MqContext, 512> contexts_{};
};

// Arithmetic coding of symbol IDs (T.88 A.3).
class CJbig2IaidContexts {
 public:
  explicit CJbig2IaidContexts(size_t symbol_count);

  uint32_t Decode(CMqDecoder& decoder);
  void Encode(CMqEncoder& encoder, uint32_t id);

 private:
  std::vector<MqContext> contexts_;
};
