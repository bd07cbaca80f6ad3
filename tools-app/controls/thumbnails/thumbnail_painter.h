#pragma once

#include "tools-app/controls/thumbnails/document_editor.h"
#include "ui/common_controls.h"
#include "ui/draw/canvas.h"

// Draws the parts of a thumbnail list, in content coordinates.
class CThumbnailPainter {
 public:
  CThumbnailPainter(const CDocumentEditor& documents, const CThumbnailLayout& layout,
                    const CThumbnailSelection& selection)
      : documents_(documents), layout_(layout), selection_(selection) {}

  // Returns the height of a line of text.
  int CreateFonts();
  void SetFocused(bool focused) { focused_ = focused; }

  // `pressed` is the part of the group's scroll bar that is held down.
  void DrawGroup(HDC dc, int group, ThumbnailPart pressed) const;
  void DrawDropMarker(HDC dc, const ThumbnailDropTarget& target) const;
  static void DrawBand(HDC dc, const RECT& band);
  // The first few of the selected items.
  CScopedImageList BuildDragImage() const;

 private:
  void DrawSelection(HDC dc, const RECT& rect) const;
  COLORREF TextColor(bool selected, int system_color) const;
  void DrawHeader(HDC dc, int group, const RECT& rect) const;
  void DrawPageCell(HDC dc, ThumbnailPlace place, const RECT& cell) const;
  void DrawGroupScrollBar(HDC dc, int group, ThumbnailPart pressed) const;

  const CDocumentEditor& documents_;
  const CThumbnailLayout& layout_;
  const CThumbnailSelection& selection_;
  CScopedFont small_font_;
  CScopedFont normal_font_;
  CScopedFont bold_font_;
  bool focused_ = false;
};
