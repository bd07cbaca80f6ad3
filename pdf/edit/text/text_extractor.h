#pragma once

#include "pdf/edit/content/form_runner.h"
#include "pdf/edit/text/content_interpreter.h"
#include "pdf/edit/text/optional_content.h"
#include "pdf/edit/text/text_item_list.h"

class CPdfDocument;

// The font table of a document and the text items of the page that was extracted last.
class CTextExtractor {
 public:
  explicit CTextExtractor(CPdfDocument* document);

  // Steps the document's progress once a page.
  ErrCode CollectFonts(std::span<CPdfIndirectObject* const> pages);
  // The items are what could be read, also after a failure: those of the page's content, then
  // those of its annotations unless `with_annotations` is false.
  ErrCode ExtractPage(CPdfIndirectObject* page, bool with_annotations);
  // Leaves no items.
  void ForgetPage() { items_.Reset({}); }

  CTextFontTable& Fonts() { return fonts_; }
  const CTextItemList& Items() const { return items_; }

 private:
  void ReadAnnotations(CPdfDictionary& page, const CContentInterpreter::Context& context);

  CPdfDocument* document_;
  CTextFontTable fonts_;
  CTextItemList items_{&fonts_};
  CFormRunner forms_;
  COptionalContent optional_content_;
};
