#pragma once

#include "base/types.h"
#include "imaging/coders/jbig2/coding/mq_states.h"

// The arithmetic encoder of T.88 Annex E.
class CMqEncoder {
 public:
  void EncodeBit(unsigned bit, MqContext& context) {
    const MqState& state = kMqStates[context];
    const bool is_mps = bit == (context & 1u);
    a_ -= state.qe;
    if (is_mps && a_ >= kMqMinInterval) {
      c_ += state.qe;
      return;
    }
    if (is_mps == (a_ < state.qe)) {
      a_ = state.qe;
    } else {
      c_ += state.qe;
    }
    context = is_mps ? state.after_mps : state.after_lps;
    do {
      a_ <<= 1;
      c_ <<= 1;
      if (--ct_ == 0) ByteOut();
    } while (a_ < kMqMinInterval);
  }

  // Ends the data and appends all of it.
  void Flush(Bytes* output);

 private:
  void ByteOut();

  // The procedure looks at the byte before the data, which is not part of the output.
  Bytes bytes_ = {0};
  uint32_t c_ = 0;
  uint32_t a_ = kMqMinInterval;
  int ct_ = 12;
};
