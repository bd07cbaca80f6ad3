#include "pdf/edit/document/edit_document.h"
#include "pdf/edit/font_merge/font_optimizer.h"
#include "pdf/edit/pdfe_extract.h"

ErrCode PDFE_OptimizeFonts(CPdfEditDocument* document) {
  return Edt_WithOpenDocument(document, [&] {
    std::vector<CPdfIndirectObject*>* pages = nullptr;
    RETURN_IF_FAILED(document->LoadPageList(&pages));
    // A text extractor would not know the new fonts.
    document->ReleaseDerived();
    CFontOptimizer optimizer;
    const ErrCode code = optimizer.Run(*pages, &document->Pdf().Progress());
    if (Err_Failed(code) || optimizer.Cut().empty()) return code;
    RETURN_IF_FAILED(Edt_NoteCutStreams(*document, optimizer.Cut()));
    return code;
  });
}
