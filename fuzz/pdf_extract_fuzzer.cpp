#include "base/io/mem_buf_stream.h"
#include "base/io/mem_stream.h"
#include "pdf/edit/document/edit_document.h"
#include "pdf/edit/pdfe_extract.h"

namespace {

constexpr uint32_t kMaxPages = 8;
constexpr uint32_t kMaxImages = 8;

void ExtractPage(CPdfEditDocument* document, uint32_t page) {
  PDFE_ExtractPageText(document, page);
  TextItemRecord item;
  for (uint32_t i = 0; PDFE_GetTextItem(document, i, &item) == kOk;) ++i;
  for (uint32_t i = 0; i < kMaxImages; ++i) {
    int32_t id = 0;
    PlacementMatrix matrix;
    ImagePagePtr image;
    PDFE_GetPageImage(document, page, i, &id, &matrix);
    PDFE_GetImage(document, id, &image);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CPdfEditDocument document;
  if (Err_Failed(document.Open(std::make_unique<CMemStream>(ByteSpan(data, size))))) return 0;
  PDFE_BeginTextExtraction(&document);
  for (uint32_t page = 0; page < kMaxPages; ++page) ExtractPage(&document, page);
  PDFE_OptimizeFonts(&document);
  CMemBufStream output;
  CPdfDocWriter::Create({})->Save(&document.Pdf(), &output);
  return 0;
}
