#include "tools-app/controls/pickers/color_popup.h"

#include "tools-app/controls/pickers/popup_placement.h"
#include "ui/common_controls.h"
#include "ui/draw/drawing.h"
#include "ui/translation.h"

namespace {

CScopedFont CreateMessageFont() {
  NONCLIENTMETRICSW metrics = {sizeof(metrics)};
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0);
  return CScopedFont(CreateFontIndirectW(&metrics.lfMessageFont));
}

}  // namespace

CColorPopup::CColorPopup(COLORREF color)
    : font_(CreateMessageFont()),
      automatic_label_(Ui_Translate(L"Automatic")),
      more_label_(Ui_Translate(L"More Colors...")),
      palette_(MeasureLabels()),
      chosen_(CColorPalette::CellOf(color)) {}

SIZE CColorPopup::MeasureLabels() const {
  const CClientDc screen;
  const CScopedSelect font(screen, font_.Get());
  const SIZE automatic = Ui_MeasureText(screen, automatic_label_);
  return {std::max(automatic.cx, Ui_MeasureText(screen, more_label_).cx), automatic.cy};
}

int CColorPopup::Run(CWindowRef button) {
  if (!CreateWith({.parent = button.TopLevel(),
                   .bounds = Ui_PlacePopup(button, palette_.Size()),
                   .style = WS_POPUP,
                   .ex_style = WS_EX_TOOLWINDOW | WS_EX_TOPMOST})) {
    return CColorPalette::kNoCell;
  }
  CreateTooltips();
  Show();
  SetCapture(window_);

  std::optional<int> answer;
  while (!answer && window_ && GetCapture() == window_) {
    MSG message = {};
    if (GetMessageW(&message, nullptr, 0, 0) <= 0) {
      PostQuitMessage(static_cast<int>(message.wParam));
      break;
    }
    answer = Process(message);
  }
  if (GetCapture() == window_) ReleaseCapture();
  Destroy();
  return answer.value_or(CColorPalette::kNoCell);
}

void CColorPopup::CreateTooltips() {
  tooltips_.CreateWith({.parent = window_,
                        .style = WS_POPUP | TTS_ALWAYSTIP,
                        .ex_style = WS_EX_TOPMOST,
                        .window_class = TOOLTIPS_CLASSW});
  for (int cell = 0; cell < CColorPalette::kSwatchCount; ++cell) {
    std::wstring name = Ui_Translate(CColorPalette::kEntries[cell].name);
    TOOLINFOW tool = {TTTOOLINFOW_V2_SIZE,        0,       window_,    static_cast<UINT_PTR>(cell),
                      palette_.GetCellRect(cell), nullptr, name.data()};
    tooltips_.Send(TTM_ADDTOOLW, 0, &tool);
  }
}

std::optional<int> CColorPopup::Process(MSG& message) {
  tooltips_.Send(TTM_RELAYEVENT, 0, &message);
  const POINT point = WindowMessage{message.message, message.wParam, message.lParam}.Point();
  switch (message.message) {
    case WM_KEYDOWN:
      return OnKey(message.wParam);
    case WM_KEYUP:
      break;
    case WM_MOUSEMOVE:
      SetCurrentCell(palette_.HitTest(point));
      break;
    case WM_LBUTTONUP:
      return palette_.HitTest(point);
    case WM_RBUTTONDOWN:
    case WM_SYSKEYDOWN:
      return CColorPalette::kNoCell;
    default:
      DispatchMessageW(&message);
  }
  return std::nullopt;
}

std::optional<int> CColorPopup::OnKey(WPARAM key) {
  if (key == VK_RETURN || key == VK_SPACE) return current_;
  if (key == VK_ESCAPE) return CColorPalette::kNoCell;
  if (key >= VK_LEFT && key <= VK_DOWN) {
    const int distance = key == VK_UP || key == VK_DOWN ? CColorPalette::kColumns : 1;
    SetCurrentCell(
        CColorPalette::Step(current_, key == VK_LEFT || key == VK_UP ? -distance : distance));
  }
  return std::nullopt;
}

void CColorPopup::SetCurrentCell(int cell) {
  if (std::exchange(current_, cell) != cell) Invalidate();
}

void CColorPopup::OnPaint(CCanvas& canvas, const RECT& client) {
  const CScopedSelect font(canvas, font_.Get());
  Ui_DrawFrame3D(canvas, client, GetSysColor(COLOR_GRAYTEXT), GetSysColor(COLOR_GRAYTEXT));
  DrawCell(canvas, CColorPalette::kAutomaticCell);
  DrawCell(canvas, CColorPalette::kMoreCell);
  for (int cell = 0; cell < CColorPalette::kSwatchCount; ++cell) DrawCell(canvas, cell);
}

void CColorPopup::DrawCell(HDC dc, int cell) const {
  const RECT rect = palette_.GetCellRect(cell);
  const bool current = cell == current_;
  const bool highlighted = current || cell == chosen_;
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  if (cell >= 0) {
    const RECT swatch = highlighted ? rect : Rect_Inset(rect, 2, 2);
    Ui_FillRectangle(dc, swatch, current ? highlight : GetSysColor(COLOR_BTNSHADOW));
    Ui_FillRectangle(dc, Rect_Inset(swatch, 1, 1), CColorPalette::kEntries[cell].color);
    return;
  }
  if (highlighted) {
    const COLORREF fill = current ? highlight : Ui_LightenColor(Ui_FaceColor(), 15);
    Ui_DrawPanel(dc, Rect_Inset(rect, 2, 2),
                 {fill, fill, Ui_MixColors(highlight, Ui_FaceColor(), 50)});
  }
  Ui_DrawText(dc, cell == CColorPalette::kMoreCell ? more_label_ : automatic_label_, rect,
              kTextOneLine | DT_CENTER,
              GetSysColor(current ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
}
