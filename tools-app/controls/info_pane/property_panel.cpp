#include "tools-app/controls/info_pane/property_panel.h"

#include "ui/draw/drawing.h"
#include "ui/translation.h"

namespace {

constexpr int kMargin = 5;
constexpr int kArrowRoom = 12;

struct {
  bool expanded = true;
  int height = 150;
  bool common_expanded = false;
  bool specific_expanded = true;
} shared_state;

}  // namespace

void CPropertyPanel::SetProperties(const ItemProperties& properties) {
  title_ = Ui_Translate(properties.title);
  list_.Clear();
  if (!properties.specific.empty()) list_.AddSection(L"Common", &shared_state.common_expanded);
  for (const PropertyRow& row : properties.common) list_.AddRow(row);
  if (!properties.specific.empty()) list_.AddSection(L"Specific", &shared_state.specific_expanded);
  for (const PropertyRow& row : properties.specific) list_.AddRow(row);
  list_.Relayout();
  list_.Show(IsExpanded());
  Invalidate();
}

bool CPropertyPanel::IsExpanded() const { return !collapsible_ || shared_state.expanded; }

int CPropertyPanel::WantedHeight() const {
  return IsExpanded() ? shared_state.height : kMargin + caption_height_;
}

void CPropertyPanel::RememberHeight() const {
  if (collapsible_ && IsExpanded()) shared_state.height = Rect_Height(Bounds());
}

void CPropertyPanel::OnCreate() {
  font_ = Ui_CreateFont(kFaceSans, 8);
  caption_height_ = Ui_PointsToPixels(8) + 2;
  list_.CreateChild(window_);
}

void CPropertyPanel::OnSize(SIZE client) {
  list_.SetBounds(Rect_Inset({0, caption_height_, client.cx, client.cy}, kMargin / 2, kMargin / 2));
}

MessageResult CPropertyPanel::OnMessage(const WindowMessage& message) {
  if (POINT point;
      message.id == WM_SETCURSOR && GetCursorPos(&point) && IsOnToggle(ToClient(point))) {
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return TRUE;
  }
  if (message.id == WM_LBUTTONUP && IsOnToggle(message.Point())) {
    shared_state.expanded = !shared_state.expanded;
    list_.Show(IsExpanded());
    Invalidate();
    Parent().PostCommand(kToggledCommand, IsExpanded());
  }
  return CControl::OnMessage(message);
}

void CPropertyPanel::OnPaint(CCanvas& canvas, const RECT& client) {
  Ui_DrawPanel(canvas, {0, caption_height_ / 2, client.right, client.bottom},
               {CLR_INVALID, CLR_INVALID, Ui_DarkenColor(Ui_FaceColor(), 30)});
  const CScopedSelect font(canvas, font_.Get());
  const int room = collapsible_ ? kArrowRoom : 2;
  const int right = client.right - 2 * kMargin;
  const RECT text = {std::max<int>(room + 4, right - Ui_MeasureText(canvas, title_).cx), 0, right,
                     caption_height_};
  caption_area_ = {text.left - room, 0, text.right + 2, caption_height_};
  Ui_FillRectangle(canvas, caption_area_, Ui_FaceColor());
  Ui_DrawText(canvas, title_, text, kTextOneLine, Ui_CaptionColor());
  if (!collapsible_) return;
  Ui_DrawArrowHead(canvas, {caption_area_.left + 2, caption_height_ / 2 - (IsExpanded() ? 1 : 3)},
                   5, IsExpanded() ? kDrawDown : kDrawRight, Ui_CaptionColor());
}
