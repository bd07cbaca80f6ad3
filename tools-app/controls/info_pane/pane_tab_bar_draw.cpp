#include "tools-app/controls/info_pane/pane_tab_bar.h"
#include "ui/draw/drawing.h"

namespace {

void Line(HDC dc, int x1, int y1, int x2, int y2, COLORREF color) {
  Ui_FillRectangle(
      dc, {std::min(x1, x2), std::min(y1, y2), std::max(x1, x2) + 1, std::max(y1, y2) + 1}, color);
}

}  // namespace

// The parent may take over any stage through NM_CUSTOMDRAW.
LRESULT CPaneTabBar::CustomDraw(HDC dc, DWORD stage, const RECT& rect, int item, UINT state) const {
  PaneTabCustomDraw record = {};
  record.draw.hdr = {window_, static_cast<UINT_PTR>(Id()), static_cast<UINT>(NM_CUSTOMDRAW)};
  record.draw.dwDrawStage = stage;
  record.draw.hdc = dc;
  record.draw.rc = rect;
  record.draw.dwItemSpec = static_cast<DWORD_PTR>(item);
  record.draw.uItemState = state;
  record.font = font_.Get();
  record.selected_font = selected_font_.Get();
  record.background = background_.Get();
  record.inactive_text = inactive_text_;
  record.selected_text = GetSysColor(COLOR_BTNTEXT);
  record.selected_tab = Ui_FaceColor();
  record.face = Ui_FaceColor();
  record.shadow = GetSysColor(COLOR_BTNSHADOW);
  record.highlight = GetSysColor(COLOR_BTNHIGHLIGHT);
  record.button_text = GetSysColor(COLOR_BTNTEXT);
  record.selection = GetSysColor(COLOR_HIGHLIGHT);
  record.hot_track = GetSysColor(COLOR_HIGHLIGHT);
  return Parent().Send(WM_NOTIFY, record.draw.hdr.idFrom, &record);
}

void CPaneTabBar::OnPaint(CCanvas& canvas, const RECT& client) {
  const CScopedDcState state(canvas);
  const CScopedSelect font(canvas, font_.Get());
  const LRESULT answer = CustomDraw(canvas, CDDS_PREPAINT, client, 0, 0);
  if (!(answer & CDRF_SKIPDEFAULT)) DrawBackground(canvas, client);
  if (answer == 0 || (answer & CDRF_NOTIFYITEMDRAW)) {
    const CScopedDcState tabs(canvas);
    const RECT area = layout_.tab_area;
    if (layout_.scrolls) {
      IntersectClipRect(canvas, area.left, area.top, area.right, area.bottom);
      OffsetViewportOrgEx(canvas, layout_.offset, 0, nullptr);
    }
    // The layout may lag behind the items while the bar is told not to redraw.
    const int count = std::min(Count(), static_cast<int>(layout_.tabs.size()));
    for (int i = 0; i < count; ++i) {
      if (i != selected_) DrawItemNotify(canvas, i, answer);
    }
    if (selected_ >= 0 && selected_ < count) DrawItemNotify(canvas, selected_, answer);
  }
  if (!(answer & CDRF_SKIPDEFAULT)) DrawButtons(canvas);
  if (answer & CDRF_NOTIFYPOSTPAINT) CustomDraw(canvas, CDDS_POSTPAINT, client, 0, 0);
}

void CPaneTabBar::DrawItemNotify(HDC dc, int index, LRESULT answer) const {
  const RECT& rect = layout_.tabs[index];
  RECT clip = {};
  if (GetClipBox(dc, &clip) != NULLREGION && !RectVisible(dc, &rect)) return;
  UINT state = index == selected_ ? CDIS_SELECTED : 0;
  if ((Style() & kPaneTabHotTrack) && index == hot_tab_) state |= CDIS_HOT;
  LRESULT item_answer = 0;
  if (answer & CDRF_NOTIFYITEMDRAW)
    item_answer = CustomDraw(dc, CDDS_ITEMPREPAINT, rect, index, state);
  if (!(item_answer & CDRF_SKIPDEFAULT)) DrawItem(dc, index);
  if ((answer & CDRF_NOTIFYITEMDRAW) && (item_answer & CDRF_NOTIFYPOSTPAINT))
    CustomDraw(dc, CDDS_ITEMPOSTPAINT, rect, index, state);
}

// Top tabs; bottom tabs are the same upside down.
void CPaneTabBar::DrawItem(HDC dc, int index) const {
  const bool bottom = Style() & kPaneTabBottom;
  const RECT& tab = layout_.tabs[index];
  RECT frame = bottom ? RECT{tab.left, tab.top + 2, tab.right, tab.bottom - 3}
                      : RECT{tab.left, tab.top + 3, tab.right, tab.bottom - 2};
  RECT text = {tab.left, tab.top + text_offset_ + 1, tab.right, tab.bottom};
  if (index == selected_) {
    --frame.right;
    Ui_FillRectangle(dc, frame, Ui_FaceColor());
    const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
    const int edge_y = bottom ? frame.bottom - 1 : frame.top;
    Line(dc, frame.left, frame.top, frame.left, frame.bottom - 1, light);
    Line(dc, frame.left, edge_y, frame.right - 1, edge_y,
         bottom ? GetSysColor(COLOR_BTNTEXT) : light);
    Line(dc, frame.right - 1, frame.top, frame.right - 1, frame.bottom - 1,
         GetSysColor(COLOR_BTNTEXT));
  } else if (index + 1 != selected_) {
    Line(dc, tab.right - 1, frame.top + 2, tab.right - 1, frame.bottom - 3,
         GetSysColor(COLOR_BTNSHADOW));
  }
  text = Rect_Inset(text, CPaneTabLayout::kItemInset, 0);
  if (Rect_Width(text) <= CPaneTabLayout::kLeastTextWidth) return;
  const bool hot = (Style() & kPaneTabHotTrack) && index == hot_tab_;
  const COLORREF color = hot                  ? GetSysColor(COLOR_HIGHLIGHT)
                         : index == selected_ ? GetSysColor(COLOR_BTNTEXT)
                                              : inactive_text_;
  const CScopedSelect font(dc, (index == selected_ ? selected_font_ : font_).Get());
  Ui_DrawText(dc, items_[index]->GetText(), Rect_Inset(text, CPaneTabLayout::kTextInset, 0),
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX | DT_CENTER, color);
}

void CPaneTabBar::DrawBackground(HDC dc, const RECT& client) const {
  RECT clip = {};
  GetClipBox(dc, &clip);
  for (const RECT& button : {layout_.close_button, layout_.left_button, layout_.right_button}) {
    if (!IsRectEmpty(&button) && EqualRect(&clip, &button)) {
      FillRect(dc, &button, background_.Get());
      return;
    }
  }
  FillRect(dc, &client, background_.Get());
  const COLORREF face = Ui_FaceColor();
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const int right = client.right - 1;
  const int bottom = client.bottom - 1;
  if (Style() & kPaneTabBottom) {
    Ui_FillRectangle(dc, {client.left, client.top, client.right, client.top + 2}, face);
    Line(dc, client.left, client.top + 2, right, client.top + 2, shadow);
    Line(dc, client.left, bottom, right, bottom, shadow);
  } else {
    Ui_FillRectangle(dc, {client.left, bottom - 1, client.right, client.bottom}, face);
    Line(dc, client.left, bottom - 2, right, bottom - 2, light);
    Line(dc, client.left, client.top, right, client.top, shadow);
  }
  Line(dc, client.left, client.top, client.left, bottom, shadow);
  Line(dc, right, client.top, right, bottom, (Style() & kPaneTabFlatEdge) ? shadow : light);
  Line(dc, client.left + 1, client.top + 1, client.left + 1, bottom - 1, face);
  Line(dc, right - 1, client.top + 1, right - 1, bottom - 1, face);
}

void CPaneTabBar::DrawButtons(HDC dc) const {
  DrawButton(dc, PaneTabPart::kScrollLeft, layout_.can_scroll_left);
  DrawButton(dc, PaneTabPart::kScrollRight, layout_.can_scroll_right);
  DrawButton(dc, PaneTabPart::kClose, true);
}

// A triangle, filled where the button can scroll, or the close cross.
void CPaneTabBar::DrawButton(HDC dc, PaneTabPart part, bool usable) const {
  RECT button = layout_.ButtonRect(part);
  if (IsRectEmpty(&button)) return;
  const bool down = usable && pressed_part_ == part && mouse_part_ == part;
  if (down) {
    DrawEdge(dc, &button, BDR_SUNKENOUTER, BF_RECT);
  } else if (usable && hot_part_ == part) {
    DrawEdge(dc, &button, BDR_RAISEDINNER, BF_RECT);
  }
  const RECT at = Rect_Moved(button, down, down);
  const CScopedPen pen(CreatePen(PS_SOLID, 1, inactive_text_));
  const CScopedBrush brush(CreateSolidBrush(inactive_text_));
  const CScopedSelect pen_in(dc, pen.Get());
  const CScopedSelect brush_in(dc, brush.Get());
  const int middle = (at.top + at.bottom) / 2;
  if (part == PaneTabPart::kClose) {
    for (const int shift : {0, 1}) {
      MoveToEx(dc, at.left + 4 + shift, at.top + 4, nullptr);
      LineTo(dc, at.right - 4 + shift, at.bottom - 4);
      MoveToEx(dc, at.right - 5 + shift, at.top + 4, nullptr);
      LineTo(dc, at.left + 3 + shift, at.bottom - 4);
    }
    return;
  }
  const bool right = part == PaneTabPart::kScrollRight;
  const POINT corners[] = {
      {right ? at.left + 5 : at.right - 6, at.top + 3},
      {right ? at.left + 5 : at.right - 6, at.bottom - 4},
      {right ? at.right - 6 : at.left + 5, middle},
      {right ? at.left + 5 : at.right - 6, at.top + 3},
  };
  usable ? Polygon(dc, corners, 3) : Polyline(dc, corners, 4);
}
