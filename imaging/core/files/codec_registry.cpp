#include "imaging/core/files/codec_registry.h"

#include <algorithm>

const CodecDescriptor* CCodecRegistry::Find(uint32_t format) const {
  const auto found = std::ranges::find(codecs_, format, &CodecDescriptor::format);
  return found == codecs_.end() ? nullptr : &*found;
}

const CodecDescriptor* CCodecRegistry::Detect(CStream& stream) const {
  const CodecDescriptor* best = nullptr;
  CodecMatch best_match = CodecMatch::kNone;
  for (const CodecDescriptor& codec : codecs_) {
    if (best_match == CodecMatch::kCertain || stream.SeekTo(0).Failed()) break;
    if (!(codec.flags & (kCodecReadsPages | kCodecReadsFrames))) continue;
    if (const CodecMatch match = codec.probe(stream); match < best_match) {
      best = &codec;
      best_match = match;
    }
  }
  return best;
}
