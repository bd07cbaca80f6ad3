#include "pdf/edit/overlay/writer_drawing.h"

#include "base/io/mem_buf_stream.h"
#include "pdf/edit/document/object_util.h"
#include "pdf/edit/pdfe_errors.h"
#include "pdf/objects/model/importer.h"

namespace {

constexpr uint32_t kJpegQuality = 75;

}  // namespace

ErrCode CWriterDrawing::Create(double width, double height) {
  RETURN_IF_FAILED(PDFW_NewDocument(&writer_));
  RETURN_IF_FAILED(PDFW_SetCompression(Writer(), true, false, kPdfwMethodAutomatic, kJpegQuality,
                                       kPdfwMethodAutomatic, kPdfwMethodCcittG4));
  RETURN_IF_FAILED(PDFW_SetFontOptions(Writer(), true, true, true));
  CPdfWriterPage* page = nullptr;
  return PDFW_AddPage(Writer(), width, height, &page);
}

ErrCode CWriterDrawing::Parse(CPdfDictionary** page) {
  auto stream = std::make_unique<CMemBufStream>();
  RETURN_IF_FAILED(PDFW_SaveToStream(Writer(), stream.get()));
  RETURN_IF_FAILED(stream->SeekTo(0));
  RETURN_IF_FAILED(parsed_.Open(std::move(stream)));
  std::vector<CPdfIndirectObject*> pages;
  RETURN_IF_FAILED(parsed_.CollectPages(&pages));
  *page = pages.empty() ? nullptr : pages.front()->Dictionary();
  return *page ? kOk : kErrEditInternal;
}

ErrCode CWriterDrawing::Import(CPdfIndirectObject* object, CPdfDocument* target,
                               CPdfIndirectObject** copy) {
  if (!object) return kErrEditInternal;
  CPdfImporter importer(target, std::not_fn(Pdf_IsDocumentStructure));
  RETURN_IF_FAILED(importer.ImportObject(object, copy));
  return *copy && (*copy)->Dictionary() ? kOk : kErrEditInternal;
}
