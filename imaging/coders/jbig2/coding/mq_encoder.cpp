#include "imaging/coders/jbig2/coding/mq_encoder.h"

void CMqEncoder::ByteOut() {
  constexpr uint32_t kCarry = 1 << 27;
  if (bytes_.back() != 0xFF && c_ >= kCarry) {
    ++bytes_.back();
    c_ -= kCarry;
  }
  // After 0xFF one bit is left free to take a carry.
  ct_ = bytes_.back() == 0xFF ? 7 : 8;
  const int kept_bits = 27 - ct_;
  bytes_.push_back(static_cast<uint8_t>(c_ >> kept_bits));
  c_ &= (1u << kept_bits) - 1;
}

void CMqEncoder::Flush(Bytes* output) {
  constexpr uint8_t kEndMarker = 0xAC;
  const uint32_t top = c_ + a_;
  c_ |= 0xFFFF;
  if (c_ >= top) c_ -= kMqMinInterval;
  for (int i = 0; i < 2; ++i) {
    c_ <<= ct_;
    ByteOut();
  }
  if (bytes_.back() != 0xFF) bytes_.push_back(0xFF);
  bytes_.push_back(kEndMarker);
  AppendBytes(output, ByteSpan(bytes_).subspan(1));
}
