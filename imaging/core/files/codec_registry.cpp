#include "imaging/core/files/codec_registry.h"

#include <algorithm>

#include "base/text/path.h"
#include "base/text/string_util.h"

namespace {

// The filter's patterns are "*.ext", separated by semicolons.
bool HasExtensionOf(const CodecDescriptor& codec, WStringView name) {
  const WString extension = Str_FileExtension(name);
  if (extension.empty()) return false;
  for (WStringView rest = codec.filter; !rest.empty();) {
    const size_t end = std::min(rest.find(W(";")), rest.size());
    const WStringView pattern = rest.substr(0, end);
    if (pattern.starts_with(W("*.")) && Str_EqualsNoCase(pattern.substr(2), extension)) return true;
    rest = rest.substr(std::min(end + 1, rest.size()));
  }
  return false;
}

}  // namespace

const CodecDescriptor* CCodecRegistry::Find(uint32_t format) const {
  const auto found = std::ranges::find(codecs_, format, &CodecDescriptor::format);
  return found == codecs_.end() ? nullptr : &*found;
}

const CodecDescriptor* CCodecRegistry::Detect(CStream& stream, WStringView name) const {
  const CodecDescriptor* best = nullptr;
  CodecMatch best_match = CodecMatch::kNone;
  for (const CodecDescriptor& codec : codecs_) {
    if (best_match == CodecMatch::kCertain || stream.SeekTo(0).Failed()) break;
    if (!(codec.flags & (kCodecReadsPages | kCodecReadsFrames))) continue;
    CodecMatch match = codec.probe(stream);
    if (match == CodecMatch::kByName && !HasExtensionOf(codec, name)) match = CodecMatch::kNone;
    if (match < best_match) {
      best = &codec;
      best_match = match;
    }
  }
  return best;
}
