#include "pdf/edit/text/text_extractor.h"

#include "pdf/edit/content/page_content.h"
#include "pdf/edit/content/resource_walk.h"
#include "pdf/edit/text/content_interpreter.h"
#include "pdf/objects/model/document.h"

CTextExtractor::CTextExtractor(CPdfDocument* document)
    : document_(document), optional_content_(document->Catalog()) {}

ErrCode CTextExtractor::CollectFonts(std::span<CPdfIndirectObject* const> pages) {
  return Pdf_WalkResourceFonts(pages, document_->Progress(),
                               [this](CPdfObject& font) { fonts_.AddFont(font); });
}

ErrCode CTextExtractor::ExtractPage(CPdfIndirectObject* page) {
  PageContent content;
  const ErrCode read = content.Read(page);
  items_.Reset(content.rotation);
  RETURN_IF_FAILED(read);
  forms_.BeginPage();
  const CContentInterpreter::Context context{document_->Colors(), fonts_,           forms_, items_,
                                             content.resources,   optional_content_};
  CContentInterpreter(context, content.data, content.resources, {}).Run();
  if (Err_Failed(content.lost)) return content.lost;
  if (Err_Failed(items_.LostFont())) return items_.LostFont();
  if (Err_Failed(forms_.Lost())) return forms_.Lost();
  if (content.cut || forms_.Cut()) return Edt_ContentEndsEarly();
  if (items_.LeftOut() != kOk) return items_.LeftOut();
  if (forms_.LeftOut() != kOk) return forms_.LeftOut();
  return Err_IsWarning(items_.LostFont()) ? items_.LostFont() : kWarnEditEndOfContent;
}
