#pragma once

#include "imaging/codecs/png/chunk_stream.h"
#include "imaging/core/codec.h"

// The chunks that PNG and JNG share: texts, resolution and gamma.
class CChunkMetadata {
 public:
  // Takes in the current chunk when it is a tEXt, zTXt, pHYs or gAMA.
  void Read(CChunkStream& chunks);
  // The resolution (96 unless the file gave one), the gamma and the texts.
  void ToProperties(CPropSet* properties) const;
  // Asks for the correction from the file's gamma to the display's, if the file has one.
  void RequestGamma(ConvertRequests* fix_ups) const;

  static ErrCode WriteTexts(CStream& stream, const CPropSet& properties);
  static ErrCode WritePhys(CStream& stream, const CPropSet& properties);
  // Adds the descriptions of the twelve texts.
  static void DescribeTexts(CodecOptionList* list);

 private:
  void ReadText(ByteSpan data, bool compressed);
  void ReadPhys(ByteSpan data);

  std::map<uint32_t, WString> texts_;
  size_t text_bytes_ = 0;
  int32_t dpi_x_ = 96;
  int32_t dpi_y_ = 96;
  double gamma_ = 0;
};
