// Opens a document, edits it in every way that walks the file's own structures, and saves it.

#include "base/io/mem_buf_stream.h"
#include "base/io/mem_stream.h"
#include "pdf/edit/document/edit_document.h"
#include "pdf/edit/pdfe_outlines.h"

namespace {

void Save(CPdfEditDocument& document, int version) {
  CMemBufStream output;
  if (!document.IsOpen()) return;
  CPdfDocWriter::Create({version, "id", document.Pdf().GetSecurityHandler()})
      ->Save(&document.Pdf(), &output);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CPdfEditDocument source, target;
  if (Err_Failed(source.Open(std::make_unique<CMemStream>(ByteSpan(data, size))))) return 0;

  EditOutlineItem item = nullptr;
  OutlineItemRecord record;
  PDFE_GetOutlineRoot(&source, &item);
  PDFE_GetOutlineInfo(&source, item, &record);
  const PageRangeRecord ranges[] = {{0, 3}, {0, 0, 1}};
  for (int i = 0; i < 2; ++i) PDFE_MergeDocument(&source, &target, ranges);
  // The first bookmark again in the merged document, with what its action names.
  EditOutlineItem copy = nullptr;
  record.action = {&source, item};
  if (item) PDFE_InsertOutlineItem(&target, nullptr, {}, &copy, record);
  PDFE_ImportPages(&target, &source, std::array{PageOverlayRecord{0, 0, kEditPlaceOnTop}});
  PDFE_OptimizeDestinations(&source);
  Save(source, 0x14);
  Save(target, 0x15);
  return 0;
}
