#pragma once

#include "tools-app/controls/previews/preview_control.h"
#include "tools-app/controls/previews/watermark_renderer.h"

// One watermark on a small sheet of paper. A PDF page as a watermark leaves the sheet empty.
class CWatermarkPreview : public CPreviewControl {
 public:
  // Copies the values (a CWatermarkItem is such), so call it after every change. Null for none.
  void SetWatermark(const WatermarkValues* watermark);
  // A frame with a heading and the watermark's name.
  void SetShowCaption(bool show);

 protected:
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  // Returns what is left for the sheet.
  RECT DrawCaption(HDC dc, const RECT& client);
  void DrawSheet(HDC dc, const RECT& sheet);

  std::optional<WatermarkValues> watermark_;
  CWatermarkRenderer renderer_;
  std::optional<CCanvas> sheet_;  // rendered by the first paint after a change
  bool sheet_is_marked_ = false;
  bool show_caption_ = false;
  CScopedFont font_;
};
