#include "tools-app/shell/wizard/tool_header.h"

#include "tools-app/shell/wizard/wizard_frame.h"
#include "ui/draw/icons.h"
#include "ui/translation.h"

namespace {

constexpr int kMargin = 8;
constexpr int kLowestTitle = 24;
constexpr int kHighestTitle = 96;
constexpr int kHighestStep = 48;
constexpr int kStepIconSize = 16;
constexpr int kStepIndent = 20;
constexpr int kStepGap = 9;
constexpr UINT kFormat = kTextWrapped | DT_END_ELLIPSIS;

}  // namespace

std::wstring_view Tool_GetHeading(const CWizardTool& tool) {
  return tool.Info().header_text.empty() ? tool.Info().caption : tool.Info().header_text;
}

void CToolHeader::OnCreate() {
  title_font_ = Ui_CreateFont(kFaceSans, 10);
  label_font_ = Ui_CreateFont(kFaceSans, 10, FW_NORMAL, true);
  step_font_ = Ui_CreateFont(kFaceSans, 8);
}

void CToolHeader::SetTool(CWizardTool* tool, CWizardHost& host) {
  title_ = tool ? Tool_GetHeading(*tool) : L"Select the Tool...";
  steps_.clear();
  if (tool) {
    CWizardFrame frame(*tool, host);
    for (const auto& page : host.MakePages(frame)) steps_.push_back(page->Title());
  }
  Invalidate();
}

void CToolHeader::OnPaint(CCanvas& canvas, const RECT& client) {
  const CScopedSelect font(canvas, title_font_.Get());
  const std::wstring title = Ui_Translate(title_);
  RECT box = Rect_Inset(client, kMargin, kMargin);
  const int text_height = Ui_MeasureText(canvas, title, Rect_Width(box)).cy;
  box.bottom = box.top + std::clamp(text_height, kLowestTitle, kHighestTitle);
  box.top += std::max(0, kLowestTitle - text_height) / 2;
  const RECT band = {0, 0, client.right, box.bottom + kMargin};

  Ui_FillRectangle(canvas, client, Ui_LightenColor(kColorAccent, 6));
  Ui_FillGradient(canvas, band, Ui_LightenColor(kColorAccent, 25), Ui_DarkenColor(kColorAccent, 15),
                  true);
  const COLORREF outline = Ui_LightenColor(kColorAccent, 20);
  Ui_DrawFrame3D(canvas, band, outline, outline);
  Ui_DrawFrame3D(canvas, client, outline, outline);
  Ui_DrawText(canvas, title, box, kFormat, kColorBlack);
  if (!steps_.empty()) {
    PaintSteps(canvas, {box.left, band.bottom + kStepGap, box.right, client.bottom});
  }
}

void CToolHeader::PaintSteps(HDC dc, RECT area) const {
  const CScopedSelect label_font(dc, label_font_.Get());
  const std::wstring label = Ui_Translate(L"Tool process:");
  Ui_DrawText(dc, label, area, kFormat, kColorBlack);
  area.top += Ui_MeasureText(dc, label, Rect_Width(area)).cy + kStepGap;

  const CScopedSelect step_font(dc, step_font_.Get());
  for (const std::wstring& english : steps_) {
    const std::wstring step = Ui_Translate(english);
    RECT box = {area.left + kStepIndent, area.top, area.right, 0};
    box.bottom =
        box.top + std::min<int>(Ui_MeasureText(dc, step, Rect_Width(box)).cy, kHighestStep);
    Ui_DrawIconAlpha(dc, {area.left, area.top - 1}, kStepIconSize,
                     Ui_GetIcon(IDI_STEP, kStepIconSize));
    Ui_DrawText(dc, step, box, kFormat, kColorBlack);
    area.top = box.bottom + kStepGap;
  }
}
