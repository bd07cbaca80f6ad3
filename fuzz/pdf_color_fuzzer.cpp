// The input is a colour space, a calculator program or sample table for object 1, and an image row.

#include "pdf/objects/color/color_cache.h"
#include "pdf/objects/color/image_decoder.h"
#include "pdf/objects/model/document.h"
#include "pdf/objects/parser/lexer.h"
#include "pdf/objects/streams/pdf_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CPdfDocument document;
  document.DefineObject({.number = 1});
  CPdfLexer lexer({data, size}, {.document = &document});
  PdfToken space, function;
  if (Err_Failed(lexer.NextObject(&space)) || Err_Failed(lexer.NextObject(&function))) return 0;
  const ByteSpan rest = ByteSpan(data, size).subspan(lexer.Position());
  auto stream = std::make_unique<CPdfStream>(&document.DataStore());
  stream->SetRawData(ToBytes(rest));
  document.GetObject(1)->SetValue(std::move(function.value));
  document.GetObject(1)->SetStream(std::move(stream));

  PdfImageFormat format = {.bits_per_component = 1u << size % 5, .width = 7};
  if (size % 3 == 0) format.color_key.assign(8, 1);
  CPdfImageDecoder decoder;
  if (Err_Failed(document.Colors().LoadColorSpace(space.value, &format.space)) ||
      Err_Failed(decoder.Setup(format)))
    return 0;
  Bytes row(decoder.OutputRowSize());
  decoder.GetPalette();
  decoder.ConvertRow(rest, row);
  return 0;
}
