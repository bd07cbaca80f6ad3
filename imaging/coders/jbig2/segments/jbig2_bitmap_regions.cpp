#include "imaging/coders/jbig2/segments/jbig2_bitmap_regions.h"

#include "imaging/coders/coder_errors.h"
#include "imaging/coders/jbig2/coding/jbig2_refinement.h"
#include "imaging/coders/jbig2/segments/jbig2_segment.h"

namespace {

struct GenericHeader {
  explicit GenericHeader(CByteReader& reader) {
    const unsigned flags = reader.U8();
    mmr = Jbig2_Bits(flags, 0);
    params = CJbig2GenericParams(Jbig2_Bits(flags, 1, 2));
    params.typical_prediction = Jbig2_Bits(flags, 3);
    extended_template = Jbig2_Bits(flags, 4) && params.template_number == 0;
    if (!mmr) params.ReadAdaptivePixels(reader);
  }

  bool mmr;
  bool extended_template;
  CJbig2GenericParams params;
};

}  // namespace

ErrCode Jbig2_DecodeGenericRegion(CByteReader& reader, CJbig2Bitmap* region) {
  const GenericHeader header(reader);
  if (!reader.Ok()) return kErrCodecsCorrupted;
  if (header.mmr) return Jbig2_DecodeGenericMmr(reader, region) ? kOk : kWarnCodecsCorrupted;
  if (header.extended_template) return kErrCodecsUnsupported;
  CMqDecoder decoder(reader.Rest());
  Jbig2Contexts contexts = header.params.NewContexts();
  Jbig2_DecodeGeneric(header.params, contexts, decoder, region);
  return kOk;
}

ErrCode Jbig2_DecodeRefinementRegion(CByteReader& reader, const CJbig2Bitmap& reference,
                                     CJbig2Bitmap* region) {
  const unsigned flags = reader.U8();
  CJbig2RefinementParams params = {.template_number = Jbig2_Bits(flags, 0),
                                   .typical_prediction = Jbig2_Bits(flags, 1) != 0};
  params.ReadAdaptivePixels(reader);
  if (reader.AtEnd()) return kErrCodecsCorrupted;
  CMqDecoder decoder(reader.Rest());
  Jbig2Contexts contexts = params.NewContexts();
  Jbig2_DecodeRefinement(params, {reference}, contexts, decoder, region);
  return kOk;
}

size_t Jbig2_MeasureGenericRegion(ByteSpan data) {
  CByteReader reader(data);
  reader.Skip(Jbig2RegionInfo::kSize);
  const std::string_view end_mark(GenericHeader(reader).mmr ? "\0\0" : "\xFF\xAC", 2);
  const size_t end = std::min(AsText(data).find(end_mark, reader.Position()), data.size());
  return end + end_mark.size() + sizeof(uint32_t);
}
