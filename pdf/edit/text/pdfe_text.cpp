#include "pdf/edit/document/edit_document.h"
#include "pdf/edit/pdfe_extract.h"
#include "pdf/edit/text/text_extractor.h"

namespace {

template <typename Work>
ErrCode WithExtractor(CPdfEditDocument* document, const void* output, Work work) {
  if (!document || !output) return kErrEditInvalidArgument;
  if (!document->text_extractor) return kErrEditCallSequence;
  return Edt_WithOpenDocument(document, [&] { return work(*document->text_extractor); });
}

template <typename Value>
ErrCode GetOfFont(CPdfEditDocument* document, uint32_t index, Value* value,
                  const Value& (CTextFont::*getter)() const) {
  return WithExtractor(document, value, [&](CTextExtractor& extractor) {
    if (index >= extractor.Fonts().size()) return kErrEditBadIndex;
    *value = (extractor.Fonts().Get(index).*getter)();
    return kOk;
  });
}

}  // namespace

ErrCode PDFE_BeginTextExtraction(CPdfEditDocument* document) {
  return Edt_WithOpenDocument(document, [&] {
    document->text_extractor = std::make_unique<CTextExtractor>(&document->Pdf());
    std::vector<CPdfIndirectObject*>* pages = nullptr;
    RETURN_IF_FAILED(document->LoadPageList(&pages));
    return document->text_extractor->CollectFonts(*pages);
  });
}

ErrCode PDFE_EndTextExtraction(CPdfEditDocument* document) {
  if (!document) return kErrEditInvalidArgument;
  document->text_extractor.reset();
  return kOk;
}

ErrCode PDFE_GetTextFontCount(CPdfEditDocument* document, uint32_t* count) {
  return WithExtractor(document, count, [&](CTextExtractor& extractor) {
    *count = static_cast<uint32_t>(extractor.Fonts().size());
    return kOk;
  });
}

ErrCode PDFE_GetTextFontName(CPdfEditDocument* document, uint32_t index, WString* name) {
  return GetOfFont(document, index, name, &CTextFont::Name);
}

ErrCode PDFE_GetTextFontFamily(CPdfEditDocument* document, uint32_t index, WString* style) {
  return GetOfFont(document, index, style, &CTextFont::Style);
}

ErrCode PDFE_GetTextFontInfo(CPdfEditDocument* document, uint32_t index, TextFontInfoRecord* info) {
  return GetOfFont(document, index, info, &CTextFont::Info);
}

ErrCode PDFE_ExtractPageText(CPdfEditDocument* document, uint32_t page, uint32_t flags) {
  return WithExtractor(document, document, [&](CTextExtractor& extractor) {
    std::vector<CPdfIndirectObject*>* pages = nullptr;
    // A page list that cannot be read is the page's reason too: what made it unreadable.
    const ErrCode loaded = document->LoadPageList(&pages);
    if (Err_Succeeded(loaded) && page < pages->size()) {
      return extractor.ExtractPage((*pages)[page], !(flags & kPageTextContentOnly));
    }
    extractor.ForgetPage();
    if (Err_Failed(loaded)) return loaded;
    return pages->empty() ? kErrEditCallSequence : kErrEditBadIndex;
  });
}

ErrCode PDFE_GetTextItemCount(CPdfEditDocument* document, uint32_t* count) {
  return WithExtractor(document, count, [&](CTextExtractor& extractor) {
    *count = static_cast<uint32_t>(extractor.Items().size());
    return kOk;
  });
}

ErrCode PDFE_GetTextItem(CPdfEditDocument* document, uint32_t index, TextItemRecord* item,
                         uint32_t flags) {
  return WithExtractor(document, item, [&](CTextExtractor& extractor) {
    if (index >= extractor.Items().size()) return kErrEditBadIndex;
    extractor.Items().GetItem(index, item, flags);
    return kOk;
  });
}
