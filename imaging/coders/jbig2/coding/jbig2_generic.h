#pragma once

// The generic region procedures (T.88 6.2).

#include "base/byte_reader.h"
#include "imaging/coders/jbig2/coding/mq_decoder.h"
#include "imaging/coders/jbig2/coding/mq_encoder.h"
#include "imaging/coders/jbig2/jbig2_bitmap.h"

// The place of an adaptive template pixel.
struct Jbig2Offset {
  int x = 0;
  int y = 0;

  static Jbig2Offset Read(CByteReader& reader) { return {reader.I8(), reader.I8()}; }
  bool operator==(const Jbig2Offset&) const = default;
};

using Jbig2Contexts = std::vector<MqContext>;

struct CJbig2GenericParams {
  // Template 0 to 3, with its adaptive pixels in their nominal places.
  explicit CJbig2GenericParams(unsigned number = 0);

  size_t AdaptiveCount() const { return template_number == 0 ? 4 : 1; }
  void ReadAdaptivePixels(CByteReader& reader);
  Jbig2Contexts NewContexts() const;

  unsigned template_number;
  std::array<Jbig2Offset, 4> adaptive;
  bool typical_prediction = false;
  const CJbig2Bitmap* skip = nullptr;
};

// The decoders fill a white bitmap of the region's size.
void Jbig2_DecodeGeneric(const CJbig2GenericParams& params, Jbig2Contexts& contexts,
                         CMqDecoder& decoder, CJbig2Bitmap* bitmap);
// Moves the reader behind the coded rows. False when these are damaged or incomplete.
bool Jbig2_DecodeGenericMmr(CByteReader& reader, CJbig2Bitmap* bitmap);
// Always with the default parameters.
void Jbig2_EncodeGeneric(Jbig2Contexts& contexts, CMqEncoder& encoder, const CJbig2Bitmap& bitmap);
