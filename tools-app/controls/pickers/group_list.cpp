#include "tools-app/controls/pickers/group_list.h"

#include "ui/draw/drawing.h"
#include "ui/draw/icons.h"

namespace {

constexpr int kNoGroup = -1;
constexpr int kGroupFontPoints = 11;
constexpr int kItemFontPoints = 8;
constexpr UINT kItemTextFormat = kTextWrapped | DT_END_ELLIPSIS | DT_EDITCONTROL;

intptr_t AsPayload(const GroupListItem* item) { return reinterpret_cast<intptr_t>(item); }

}  // namespace

void CGroupList::SetBkColor(COLORREF color) {
  background_ = color;
  Invalidate();
}

bool CGroupList::AddGroup(int id, std::wstring_view caption) {
  if (id == kNoGroup) return false;
  layout_.groups.insert(std::ranges::lower_bound(layout_.groups, id, {}, &GroupListGroup::id),
                        {id, std::wstring(caption)});
  return true;
}

GroupListItem* CGroupList::AddItem(std::wstring_view title, std::wstring_view text,
                                   std::wstring_view extra_text, HICON icon, int group_id,
                                   int64_t value) {
  return AddItemCopy(
      {std::wstring(title), std::wstring(text), std::wstring(extra_text), icon, group_id, value},
      false);
}

GroupListItem* CGroupList::AddItemCopy(const GroupListItem& item, bool select) {
  GroupListItem* added = layout_.items.emplace_back(std::make_unique<GroupListItem>(item)).get();
  Report(GLN_ITEMADDED, NotifyPhase::kAfter, 0, AsPayload(added));
  if (select) selected_ = added;
  return added;
}

void CGroupList::Clear() {
  selected_ = nullptr;
  layout_.items.clear();
  Relayout();
}

void CGroupList::RemoveAllGroups() {
  layout_.groups.clear();
  Relayout();
}

void CGroupList::RemoveAll() {
  layout_.groups.clear();
  Clear();
}

void CGroupList::Relayout() {
  Layout();
  ScrollTo({});
}

std::wstring CGroupList::TitleLines() const {
  std::wstring lines;
  for (const auto& item : layout_.items) lines += (lines.empty() ? L"" : L"\n") + item->title;
  return lines;
}

bool CGroupList::Contains(const GroupListItem* item) const {
  return std::ranges::any_of(layout_.items, [&](const auto& own) { return own.get() == item; });
}

GroupListItem* CGroupList::FindByData(int64_t value) const {
  const auto found = std::ranges::find(layout_.items, value, &GroupListItem::user_value);
  return found == layout_.items.end() ? nullptr : found->get();
}

int CGroupList::GetItemsBottom(size_t count) const {
  LONG bottom = 0;
  for (size_t i = 0; i < std::min(count, GetItemCount()); ++i) {
    bottom = std::max(bottom, GetItem(i)->item_rect.bottom);
  }
  return bottom;
}

bool CGroupList::Select(GroupListItem* item) {
  if (item && !Contains(item)) return false;
  const bool changes = item != selected_;
  if (changes && item && Report(GLN_SELCHANGE, NotifyPhase::kBefore, false, AsPayload(item)))
    return false;
  selected_ = item;
  const bool scrolled = item && EnsureVisible(*item);
  if (!changes && !scrolled) return false;
  Invalidate();
  Report(GLN_SELCHANGE, NotifyPhase::kAfter, item != nullptr, AsPayload(item));
  return changes && item;
}

bool CGroupList::EnsureVisible(const GroupListItem& item) {
  const POINT before = ScrollOffset();
  ScrollIntoView(item.item_rect);
  return ScrollOffset().x != before.x || ScrollOffset().y != before.y;
}

LRESULT CGroupList::Report(GroupListCode code, NotifyPhase phase, intptr_t first, intptr_t second) {
  return Notify(code, phase, first, second);
}

void CGroupList::OnCreate() {
  CreateFonts();
  SetScrollLine({16, 20});
}

void CGroupList::CreateFonts() {
  group_font_ = Ui_CreateFont(kFaceArial, kGroupFontPoints, FW_BOLD);
  title_font_ = Ui_CreateFont(kFaceSans, kItemFontPoints, FW_BOLD);
  text_font_ = Ui_CreateFont(kFaceSans, kItemFontPoints);
}

void CGroupList::Layout() {
  if (!window_ || Rect_IsEmpty(ClientRect())) return;
  const CClientDc dc(window_);
  const auto measure = [&](const std::wstring& text, bool title, int width) {
    const CScopedSelect font(dc, (title ? title_font_ : text_font_).Get());
    return static_cast<int>(Ui_MeasureText(dc, text, width).cy);
  };
  const int width = ClientRect().right;
  const SIZE extent = layout_.Layout(
      {width, measure(L"X", false, 0), Ui_PointsToPixels(kGroupFontPoints), measure});
  // Showing or hiding a scroll bar resizes the window, which lays it out again.
  SetScrollSize(Options().no_scroll ? SIZE{} : SIZE{extent.cx > width ? extent.cx : 0, extent.cy});
}

MessageResult CGroupList::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Invalidate();
      Report(message.id == WM_SETFOCUS ? GLN_SETFOCUS : GLN_KILLFOCUS, NotifyPhase::kAfter);
      return 0;
    case WM_SETTINGCHANGE:
      CreateFonts();
      break;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS;
    case WM_LBUTTONDOWN:
      Focus();
      if (GroupListItem* item = layout_.HitTest(ToContent(message.Point()))) Select(item);
      return 0;
    case WM_LBUTTONDBLCLK:
      return OnReportedInput(GLN_DBLCLK, message);
    case WM_KEYDOWN:
      return layout_.items.empty() ? 0 : OnReportedInput(GLN_KEYDOWN, message);
    case WM_KEYUP:
      return OnReportedInput(GLN_KEYUP, message);
  }
  return CScrollView::OnMessage(message);
}

LRESULT CGroupList::OnReportedInput(GroupListCode code, const WindowMessage& message) {
  const auto first = static_cast<intptr_t>(message.wparam);
  if (Report(code, NotifyPhase::kBefore, first, message.lparam)) return 1;
  if (code == GLN_KEYDOWN) MoveSelection(static_cast<UINT>(first));
  Report(code, NotifyPhase::kAfter, first, message.lparam);
  return 0;
}

// With nothing selected yet, an arrow or Space starts at the first item, as in a list view;
// otherwise a keyboard user would have to know Home or End to begin.
void CGroupList::MoveSelection(UINT key) {
  const bool starts = (key >= VK_LEFT && key <= VK_DOWN) || key == VK_SPACE;
  GroupListItem* target = selected_ ? layout_.Neighbour(*selected_, key)
                          : starts  ? layout_.items.front().get()
                                    : nullptr;
  if (key == VK_HOME) target = layout_.items.front().get();
  if (key == VK_END) target = layout_.items.back().get();
  if (target) Select(target);
}

COLORREF CGroupList::Background() const {
  return background_ == CLR_INVALID ? GetSysColor(COLOR_WINDOW) : background_;
}

void CGroupList::OnPaint(CCanvas& canvas, const RECT& client) {
  Ui_FillRectangle(canvas, client, Background());
  const CScopedDcState state(canvas);
  SetViewportOrgEx(canvas, -ScrollOffset().x, -ScrollOffset().y, nullptr);
  for (const GroupListGroup& group : layout_.groups) DrawGroupHeader(canvas, group);
  const RECT visible = Rect_Moved(client, ScrollOffset().x, ScrollOffset().y);
  for (size_t i = 0; i < GetItemCount(); ++i) {
    if (RECT shown; IntersectRect(&shown, &GetItem(i)->item_rect, &visible)) DrawItem(canvas, i);
  }
}

void CGroupList::DrawGroupHeader(HDC dc, const GroupListGroup& group) const {
  const RECT& header = group.header;
  if (Rect_IsEmpty(header)) return;
  Ui_FillGradient(dc, {header.left, header.bottom - 6, header.right, header.bottom - 4},
                  GetSysColor(COLOR_HIGHLIGHT), Background(), false);
  const CScopedSelect font(dc, group_font_.Get());
  Ui_DrawText(dc, group.caption, {header.left + 8, header.top, header.right - 4, header.bottom - 7},
              DT_BOTTOM | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS,
              GetSysColor(COLOR_WINDOWTEXT));
}

void CGroupList::DrawItem(HDC dc, size_t index) const {
  const GroupListItem& item = *GetItem(index);
  const bool highlighted = &item == selected_ && HasFocus() && IsEnabled();
  if (&item == selected_) {
    const COLORREF fill = highlighted ? GetSysColor(COLOR_HIGHLIGHT)
                                      : Ui_DarkenColor(Background(), IsEnabled() ? 25 : 15);
    Ui_DrawPanel(dc, item.item_rect, {fill, fill, Ui_MixColors(fill, Background(), 50)});
  }
  if (item.icon) {
    Ui_DrawIconAlpha(dc, {item.icon_rect.left, item.icon_rect.top}, Rect_Width(item.icon_rect),
                     item.icon, IsEnabled() ? 1 : 0.45);
  }

  const COLORREF color = IsEnabled()
                             ? GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT)
                             : Ui_DarkenColor(Background(), 75);
  const CScopedSelect title_font(dc, title_font_.Get());
  Ui_DrawText(dc, item.title, item.title_rect, kItemTextFormat, color);
  const CScopedSelect text_font(dc, text_font_.Get());
  Ui_DrawText(dc, item.text, item.text_rect, kItemTextFormat, color);
  if (layout_.options.show_numbers) {
    Ui_DrawText(dc, std::to_wstring(index + 1), Rect_Inset(item.item_rect, 4, 2),
                DT_RIGHT | DT_SINGLELINE, color);
  }
}
