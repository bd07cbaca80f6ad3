#include "base/io/mem_buf_stream.h"
#include "pdf/writer/canvas/page.h"
#include "pdf/writer/document/document.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CPdfWriterDocument document;
  uint32_t index = 0;
  if (Err_Failed(document.AddMetafile({data, size}, &index))) return 0;
  document.AddPage(kPdfwLetterSize).DrawXObject(index, {0, 100, 100, 0});
  CMemBufStream stream;
  document.Save(stream);
  return 0;
}
