#pragma once

#include "tools-app/controls/previews/page_miniature.h"
#include "tools-app/controls/previews/preview_control.h"

// A miniature of one page with a sketch of what will be placed on it. Each setter copies its
// record and repaints.
class CLayoutPreview : public CPreviewControl {
 public:
  // A page without a media box leaves the previous one.
  void SetPage(const PageSetupSettings& page);
  // A grid of images is shown rather than columns of text; with neither the page is hatched.
  void SetPlacement(const ImagesLayoutSettings& images);
  void SetTextFormat(const CTextFormatSettings& text);
  // The number and its eraser lie over the content.
  void SetNumbering(const CNumberingSettings& numbering);

 protected:
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  void DrawContent(HDC dc, const PageMiniature& miniature) const;

  PageSetupSettings page_;
  std::optional<ImagesLayoutSettings> images_;
  std::optional<CTextFormatSettings> text_;
  std::optional<CNumberingSettings> numbering_;
};
