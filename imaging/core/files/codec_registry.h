#pragma once

#include "imaging/core/codec.h"

// The file formats, in the order in which they are tried.
class CCodecRegistry {
 public:
  explicit CCodecRegistry(std::vector<CodecDescriptor> codecs) : codecs_(std::move(codecs)) {}

  std::span<const CodecDescriptor> Codecs() const { return codecs_; }
  // These give null when no codec fits.
  const CodecDescriptor* Find(uint32_t format) const;
  // `name`, the file's, may be empty.
  const CodecDescriptor* Detect(CStream& stream, WStringView name = {}) const;

 private:
  std::vector<CodecDescriptor> codecs_;
};
