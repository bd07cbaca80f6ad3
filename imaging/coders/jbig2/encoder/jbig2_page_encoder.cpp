#include "imaging/coders/jbig2/encoder/jbig2_page_encoder.h"

#include "imaging/coders/coder_errors.h"
#include "imaging/coders/jbig2/coding/jbig2_generic.h"
#include "imaging/coders/jbig2/coding/jbig2_int_contexts.h"
#include "imaging/coders/jbig2/encoder/jbig2_symbol_extractor.h"

namespace {

constexpr std::nullopt_t kOutOfBand = std::nullopt;
// Arithmetic coding with template 0, without prediction or refinement.
constexpr uint8_t kPlainFlags = 0;
constexpr uint16_t kTextFlagsTopLeft = 0x0010;

void WriteAdaptivePixels(CByteWriter& writer) {
  for (const Jbig2Offset& offset : CJbig2GenericParams().adaptive) {
    writer.U8(static_cast<uint8_t>(offset.x));
    writer.U8(static_cast<uint8_t>(offset.y));
  }
}

Jbig2EncodedSegment EncodePageInformation(const CJbig2Bitmap& page) {
  constexpr size_t kSize = 19;
  Bytes data;
  CByteWriter writer(&data);
  writer.U32(page.Width());
  writer.U32(page.Height());
  data.resize(kSize);  // no resolution, flags or stripes
  return {Jbig2SegmentType::kPageInformation, std::move(data)};
}

Jbig2EncodedSegment EncodeGenericRegion(const CJbig2Bitmap& bitmap, const Jbig2Box& box) {
  Bytes data;
  CByteWriter writer(&data);
  Jbig2RegionInfo{box}.Write(writer);
  writer.U8(kPlainFlags);
  WriteAdaptivePixels(writer);
  CMqEncoder encoder;
  Jbig2Contexts contexts = CJbig2GenericParams().NewContexts();
  Jbig2_EncodeGeneric(contexts, encoder, bitmap);
  encoder.Flush(&data);
  return {Jbig2SegmentType::kImmediateLosslessGenericRegion, std::move(data)};
}

Jbig2EncodedSegment EncodeSymbolDictionary(std::span<const CJbig2Bitmap> symbols) {
  Bytes data;
  CByteWriter writer(&data);
  writer.U16(kPlainFlags);
  WriteAdaptivePixels(writer);
  writer.U32(symbols.size());  // exported
  writer.U32(symbols.size());  // new

  CMqEncoder encoder;
  Jbig2Contexts contexts = CJbig2GenericParams().NewContexts();
  CJbig2IntContexts delta_height, delta_width, export_run;
  int64_t height = 0;
  for (auto symbol = symbols.begin(); symbol != symbols.end();) {
    delta_height.Encode(encoder, symbol->Height() - height);
    height = symbol->Height();
    for (int64_t width = 0; symbol != symbols.end() && symbol->Height() == height; ++symbol) {
      delta_width.Encode(encoder, symbol->Width() - width);
      width = symbol->Width();
      Jbig2_EncodeGeneric(contexts, encoder, *symbol);
    }
    delta_width.Encode(encoder, kOutOfBand);
  }
  export_run.Encode(encoder, 0);
  export_run.Encode(encoder, std::ssize(symbols));
  encoder.Flush(&data);
  return {Jbig2SegmentType::kSymbolDictionary, std::move(data)};
}

// One strip for each distinct top row.
Jbig2EncodedSegment EncodeTextRegion(const CJbig2SymbolExtractor& extractor, const Jbig2Box& box) {
  const std::vector<CJbig2Instance>& instances = extractor.Instances();
  Bytes data;
  CByteWriter writer(&data);
  Jbig2RegionInfo{box}.Write(writer);
  writer.U16(kTextFlagsTopLeft);
  writer.U32(instances.size());

  CMqEncoder encoder;
  CJbig2IntContexts delta_t, delta_first_s, delta_s;
  CJbig2IaidContexts ids(extractor.Symbols().size());
  int64_t t = 0, first_s = 0;
  delta_t.Encode(encoder, t);
  for (auto instance = instances.begin(); instance != instances.end();) {
    delta_t.Encode(encoder, instance->y - t);
    delta_first_s.Encode(encoder, instance->x - first_s);
    t = instance->y;
    first_s = instance->x;
    for (bool more = true; more;) {
      ids.Encode(encoder, instance->symbol);
      const int64_t s = instance->x + extractor.Symbols()[instance->symbol].Width() - 1;
      more = ++instance != instances.end() && instance->y == t;
      delta_s.Encode(encoder, more ? std::optional(instance->x - s) : kOutOfBand);
    }
  }
  encoder.Flush(&data);
  return {Jbig2SegmentType::kImmediateTextRegion, std::move(data)};
}

}  // namespace

ErrCode Jbig2_EncodePage(const CJbig2Bitmap& page, Jbig2Method method, Jbig2EncodedPage* segments) {
  if (page.Data().empty() || method < Jbig2Method::kStandard || method > Jbig2Method::kSymbols) {
    return kErrCodecsArgument;
  }
  const Jbig2Box whole = {0, 0, page.Width(), page.Height()};
  segments->push_back(EncodePageInformation(page));
  if (CJbig2SymbolExtractor extractor; method == Jbig2Method::kSymbols && extractor.Extract(page)) {
    segments->push_back(EncodeSymbolDictionary(extractor.Symbols()));
    segments->push_back(EncodeTextRegion(extractor, whole));
  } else if (method == Jbig2Method::kCropBorders) {
    const Jbig2Box box = page.FindContentBox();
    CJbig2Bitmap content;
    RETURN_IF_FAILED(page.Extract(box, &content));
    segments->push_back(EncodeGenericRegion(content, box));
  } else {
    segments->push_back(EncodeGenericRegion(page, whole));
  }
  return kOk;
}
