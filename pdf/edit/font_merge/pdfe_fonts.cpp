#include "pdf/edit/document/edit_document.h"
#include "pdf/edit/font_merge/font_optimizer.h"
#include "pdf/edit/pdfe_extract.h"

ErrCode PDFE_OptimizeFonts(CPdfEditDocument* document) {
  return Edt_WithOpenDocument(document, [&] {
    std::vector<CPdfIndirectObject*>* pages = nullptr;
    RETURN_IF_FAILED(document->LoadPageList(&pages));
    // A text extractor would not know the new fonts.
    document->ReleaseDerived();
    return CFontOptimizer().Run(*pages, &document->Pdf().Progress());
  });
}
