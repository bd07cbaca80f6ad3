#include "tools-app/controls/previews/sample_text.h"

#include <algorithm>
#include <cmath>

#include "base/text/string_util.h"
#include "tools-app/controls/previews/page_miniature.h"

CScopedFont Ui_CreateSampleFont(const CFontSpec& font, int height, double width_percent,
                                double angle) {
  // Larger glyphs would show no more in a preview, and take very long to draw.
  constexpr int kLargest = 1000;
  LOGFONTW description = {};
  description.lfHeight = std::clamp(height, -kLargest, kLargest);
  description.lfEscapement = description.lfOrientation = Ui_ToPixels(std::fmod(angle, 360) * 10);
  description.lfWeight = font.weight;
  description.lfItalic = font.italic;
  description.lfCharSet = DEFAULT_CHARSET;
  description.lfQuality = ANTIALIASED_QUALITY;
  Str_CopyW(description.lfFaceName, font.name);
  CScopedFont natural(CreateFontIndirectW(&description));
  if (width_percent == 100 || width_percent <= 0) return natural;

  const CClientDc screen;
  const CScopedSelect selection(screen, natural.Get());
  TEXTMETRICW metrics = {};
  GetTextMetricsW(screen, &metrics);
  description.lfWidth =
      std::clamp(Ui_ToPixels(metrics.tmAveCharWidth * width_percent / 100), 1, kLargest);
  return CScopedFont(CreateFontIndirectW(&description));
}

void Ui_DrawSampleText(HDC dc, POINT at, std::wstring_view text, COLORREF color, int outline) {
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, color);
  if (outline > 0) BeginPath(dc);
  TextOutW(dc, at.x, at.y, text.data(), static_cast<int>(text.size()));
  if (outline <= 0) return;
  EndPath(dc);
  const CScopedPen pen(CreatePen(PS_SOLID, outline, color));
  const CScopedSelect selection(dc, pen.Get());
  StrokePath(dc);
}
