#pragma once

#include <algorithm>
#include <string>
#include <string_view>

#include "base/io/file_system.h"
#include "tools-app/model/items/document_item.h"
#include "tools-app/model/records/signature_settings.h"
#include "tools-app/model/records/watermark_item.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/tools/stage_listener.h"

// The facade over the two PDF engines, for one document during one step of a stage. The engine's
// document stays with the item, and outlives this object.
class CDocumentOps {
 public:
  CDocumentOps(CDocumentItem& item, CStageListener& listener) : item_(item), listener_(listener) {}
  CDocumentOps(const CDocumentOps&) = delete;
  CDocumentOps& operator=(const CDocumentOps&) = delete;
  virtual ~CDocumentOps() = default;

  // Makes the engine's document from the item's pages and options.
  virtual ErrCode Create() = 0;
  virtual void Release() = 0;
  virtual ErrCode AddWatermark(CWatermarkItem& watermark) = 0;
  // The signature is computed by the next Save.
  virtual ErrCode Sign(const CSignatureSettings& signature) = 0;
  // An existing file is replaced only by a complete one; with kCreateNew, never.
  virtual ErrCode Save(const WString& path, FileDisposition disposition) = 0;

 protected:
  // From 0, in a document that has pages.
  static uint32_t GetSignaturePage(const CSignatureSettings& signature, uint32_t page_count) {
    if (signature.page_number < 0) return page_count - 1;
    return std::min<uint32_t>(std::max(signature.page_number, 1), page_count) - 1;
  }
  // `top` holds the placement's "Offset from Bottom": the height of the box's top edge above the
  // page's bottom, from which the box reaches down.
  static PdfwRect SignatureBox(const CSignatureSettings& signature) {
    return {signature.left, signature.top, signature.left + signature.width,
            signature.top - signature.height};
  }
  // A box that has nothing in common with the page would sign with an appearance that no one
  // sees: kErrAppSignatureOffPage. A box without an area asks for an invisible signature, which
  // has no place to check.
  static ErrCode CheckSignaturePlace(const CSignatureSettings& signature, const PdfwRect& page) {
    const PdfwRect box = SignatureBox(signature);
    if (box.left == box.right || box.top == box.bottom) return kOk;
    const auto [page_left, page_right] = std::minmax(page.left, page.right);
    const auto [page_bottom, page_top] = std::minmax(page.bottom, page.top);
    const auto [left, right] = std::minmax(box.left, box.right);
    const auto [bottom, top] = std::minmax(box.bottom, box.top);
    const bool meets =
        left < page_right && right > page_left && bottom < page_top && top > page_bottom;
    return meets ? kOk : kErrAppSignatureOffPage;
  }
  static PdfwSignatureInfo ToSignatureInfo(const CSignatureSettings& signature) {
    return {SignatureBox(signature), signature.reason,       signature.location,
            signature.contact,       signature.graphic_file, signature.GetAppearanceFlags()};
  }

  // Each character once, in the order first met, for the warning once the file is written.
  void NoteUnshown(std::u32string_view characters) {
    for (const char32_t c : characters) {
      if (item_.unshown_characters.find(c) == std::u32string::npos) item_.unshown_characters += c;
    }
  }

  CDocumentItem& item_;
  CStageListener& listener_;
};

// Names the characters of the item's text, page numbers and marks that no installed font could
// show, in the file written to `path`.
void Tool_ReportUnshownCharacters(CStageListener& listener, const CDocumentItem& item,
                                  WStringView path);
