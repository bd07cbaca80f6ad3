#include "pdf/edit/text/text_extractor.h"

#include "pdf/edit/content/page_content.h"
#include "pdf/edit/content/resource_walk.h"
#include "pdf/edit/content/shown_appearances.h"
#include "pdf/edit/text/content_interpreter.h"
#include "pdf/objects/model/document.h"

CTextExtractor::CTextExtractor(CPdfDocument* document)
    : document_(document), optional_content_(document->Catalog()) {}

ErrCode CTextExtractor::CollectFonts(std::span<CPdfIndirectObject* const> pages) {
  return Pdf_WalkResourceFonts(pages, document_->Progress(),
                               [this](CPdfObject& font) { fonts_.AddFont(font); });
}

ErrCode CTextExtractor::ExtractPage(CPdfIndirectObject* page, bool with_annotations) {
  PageContent content;
  const ErrCode read = content.Read(page);
  items_.Reset(content.rotation);
  RETURN_IF_FAILED(read);
  forms_.BeginPage();
  const CContentInterpreter::Context context{document_->Colors(), fonts_,           forms_, items_,
                                             content.resources,   optional_content_};
  CContentInterpreter(context, content.data, content.resources, {}).Run();
  if (with_annotations) ReadAnnotations(*page->Dictionary(), context);
  if (Err_Failed(content.lost)) return content.lost;
  if (Err_Failed(items_.LostFont())) return items_.LostFont();
  if (Err_Failed(forms_.Lost())) return forms_.Lost();
  if (content.cut || forms_.Cut()) return Edt_ContentEndsEarly();
  if (items_.LeftOut() != kOk) return items_.LeftOut();
  if (forms_.LeftOut() != kOk) return forms_.LeftOut();
  return Err_IsWarning(items_.LostFont()) ? items_.LostFont() : kWarnEditEndOfContent;
}

// What the appearances of the annotations show lies over the page's own text, as a viewer draws
// it: the values of form fields, the text of stamps and of signatures.
void CTextExtractor::ReadAnnotations(CPdfDictionary& page,
                                     const CContentInterpreter::Context& context) {
  for (const ShownAppearance& shown : Edt_ShownAppearances(page, optional_content_)) {
    forms_.Run(
        shown.form,
        [&](const FormContent& content) {
          CPdfGraphicsState state;
          state.ctm = shown.matrix;
          state.ctm.Concat(content.matrix);
          CContentInterpreter(context, content.data,
                              content.resources ? content.resources : context.page_resources, state)
              .Run();
        },
        FormStreams::kAnyContent);
  }
}
