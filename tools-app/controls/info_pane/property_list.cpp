#include "tools-app/controls/info_pane/property_list.h"

#include "ui/common_controls.h"
#include "ui/draw/drawing.h"
#include "ui/translation.h"

namespace {

constexpr int kMargin = 3;
constexpr int kDividerGrip = 4;
constexpr int kNarrowestCell = 10;
constexpr int kTextInset = 2;
constexpr int kHeaderIndent = 9;

}  // namespace

void CPropertyList::AddRow(const PropertyRow& row) {
  rows_.push_back({{Ui_Translate(row.name), row.value, row.color}});
}

void CPropertyList::AddSection(std::wstring_view title, bool* expanded) {
  rows_.push_back({{Ui_Translate(title)}, expanded});
}

void CPropertyList::Clear() { rows_.clear(); }

void CPropertyList::Relayout() {
  SetToolTip({}, {});
  shown_.clear();
  bool folded = false;
  for (const Row& row : rows_) {
    if (row.expanded) folded = !*row.expanded;
    if (row.expanded || !folded) shown_.push_back(row);
  }
  SetScrollSize({0, 2 * kMargin + static_cast<int>(shown_.size()) * row_height_});
}

void CPropertyList::OnCreate() {
  normal_font_ = Ui_CreateFont(kFaceSans, 8);
  bold_font_ = Ui_CreateFont(kFaceSans, 8, FW_BOLD);
  row_height_ = Ui_PointsToPixels(8) + 5;
  SetScrollLine({1, row_height_});
  tooltip_.CreateWith(
      {.parent = window_, .style = WS_POPUP | TTS_NOPREFIX, .window_class = TOOLTIPS_CLASSW});
}

int CPropertyList::Divider() const {
  const int width = ClientRect().right;
  return std::max(kNarrowestCell,
                  std::min(divider_.value_or(width / 2 - 1), width - kNarrowestCell));
}

bool CPropertyList::IsOnDivider(POINT point) const {
  return std::abs(point.x - Divider()) <= kDividerGrip;
}

int CPropertyList::RowAt(POINT point) const {
  const int y = ToContent(point).y - kMargin;
  return y >= 0 && y / row_height_ < std::ssize(shown_) ? y / row_height_ : -1;
}

bool* CPropertyList::SectionAt(POINT point) const {
  return RowAt(point) < 0 ? nullptr : shown_[RowAt(point)].expanded;
}

RECT CPropertyList::NameCell(int row) const {
  const int top = kMargin + row * row_height_ - ScrollOffset().y;
  if (shown_[row].expanded)
    return {kMargin + kHeaderIndent, top, ClientRect().right - 1, top + row_height_};
  return {kMargin + (shown_.front().expanded ? row_height_ / 2 : 0), top, Divider() - 1,
          top + row_height_};
}

RECT CPropertyList::ValueCell(int row) const {
  const RECT name = NameCell(row);
  return {name.right + 2, name.top, ClientRect().right - 1, name.bottom};
}

MessageResult CPropertyList::OnMessage(const WindowMessage& message) {
  if (message.IsMouse()) OnMouse(message);
  if (message.id == WM_SETCURSOR && LOWORD(message.lparam) == HTCLIENT) {
    POINT point;
    GetCursorPos(&point);
    point = ToClient(point);
    SetCursor(LoadCursorW(nullptr, SectionAt(point)     ? IDC_HAND
                                   : IsOnDivider(point) ? IDC_SIZEWE
                                                        : IDC_ARROW));
    return TRUE;
  }
  return CScrollView::OnMessage(message);
}

void CPropertyList::OnMouse(const WindowMessage& message) {
  const POINT point = message.Point();
  const bool dragging = GetCapture() == window_;
  if (message.id == WM_LBUTTONDOWN) {
    Focus();
    if (IsOnDivider(point) && !SectionAt(point)) SetCapture(window_);
  } else if (message.id == WM_MOUSEMOVE && dragging) {
    divider_ = point.x;
    Invalidate();
  } else if (message.id == WM_MOUSEMOVE) {
    UpdateToolTip(point);
  } else if (message.id == WM_LBUTTONUP && dragging) {
    ReleaseCapture();
  } else if (bool* expanded = SectionAt(point); expanded && message.id == WM_LBUTTONUP) {
    *expanded = !*expanded;
    Relayout();
  }
  MSG relayed = {window_, message.id, message.wparam, message.lparam};
  tooltip_.Send(TTM_RELAYEVENT, 0, &relayed);
}

void CPropertyList::UpdateToolTip(POINT point) {
  const int index = RowAt(point);
  if (index < 0) return SetToolTip({}, {});
  const Row& row = shown_[index];
  const bool on_value = Rect_Contains(ValueCell(index), point);
  const RECT cell = on_value ? ValueCell(index) : NameCell(index);
  const CClientDc dc(window_);
  const CScopedSelect font(dc, normal_font_.Get());
  const bool cut =
      Ui_MeasureText(dc, on_value ? row.value : row.name).cx > Rect_Width(cell) - 2 * kTextInset;
  SetToolTip(cell, !cut ? L"" : on_value ? row.name + L": " + row.value : row.name);
}

void CPropertyList::SetToolTip(const RECT& cell, std::wstring text) {
  if (text == tooltip_text_) return;
  tooltip_text_ = std::move(text);
  TOOLINFOW tool = {TTTOOLINFOW_V2_SIZE, 0, window_, 0, cell, nullptr, tooltip_text_.data()};
  tooltip_.Send(TTM_DELTOOLW, 0, &tool);
  if (!tooltip_text_.empty()) tooltip_.Send(TTM_ADDTOOLW, 0, &tool);
}

void CPropertyList::OnPaint(CCanvas& canvas, const RECT& /*client*/) {
  const COLORREF text_color = GetSysColor(COLOR_BTNTEXT);
  for (int i = 0; i < std::ssize(shown_); ++i) {
    const Row& row = shown_[i];
    const RECT name = NameCell(i);
    const CScopedSelect font(canvas, (row.expanded ? bold_font_ : normal_font_).Get());
    if (row.expanded) {
      Ui_DrawArrowHead(canvas, {kMargin, name.top + row_height_ / 2 - (*row.expanded ? 2 : 4)}, 5,
                       *row.expanded ? kDrawDown : kDrawRight, text_color);
    } else {
      const COLORREF shade = Ui_LightenColor(Ui_FaceColor(), i % 2 == 0 ? 10 : 15);
      Ui_FillRectangle(canvas, name, Ui_DarkenColor(shade, 7));
      Ui_FillRectangle(canvas, ValueCell(i), shade);
      Ui_DrawText(canvas, row.value, Rect_Inset(ValueCell(i), kTextInset, 0), kTextOneLine,
                  row.color == CLR_INVALID ? text_color : row.color);
    }
    Ui_DrawText(canvas, row.name, Rect_Inset(name, kTextInset, 0), kTextOneLine, text_color);
  }
}
