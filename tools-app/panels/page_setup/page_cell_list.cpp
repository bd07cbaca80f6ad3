#include "tools-app/panels/page_setup/page_cell_list.h"

#include <numeric>
#include <ranges>
#include "tools-app/controls/basic/popup_menu.h"
#include "ui/draw/drawing.h"

namespace {

constexpr int kCellGap = 6;
constexpr int kCellPadding = 3;

}  // namespace

void CPageCellList::Attach(HWND list, SIZE cell, Painter painter) {
  Subclass(list);
  cell_ = cell;
  painter_ = std::move(painter);
  // The list view takes an item's size, and where a click hits it, from its pictures.
  spacer_.Reset(ImageList_Create(cell.cx, cell.cy, ILC_COLOR32, 0, 1));
  Send(LVM_SETIMAGELIST, LVSIL_NORMAL, spacer_.Get());
  Send(LVM_SETICONSPACING, 0, MAKELPARAM(cell.cx + kCellGap, cell.cy + kCellGap));
  CListView(list).AddExStyle(LVS_EX_DOUBLEBUFFER);
}

void CPageCellList::SetPages(const CPageList* pages) {
  CListView(window_).Clear();
  pages_.clear();
  for (CPageNode* page : pages ? pages->All<CPageNode>() : std::vector<CPageNode*>()) {
    pages_.emplace_back(page->shared_from_this(), page);
  }
  Send(LVM_SETITEMCOUNT, pages_.size());
  Enable(pages != nullptr);
}

std::vector<int> CPageCellList::SelectedIndexes() const {
  std::vector<int> indexes;
  for (int index = -1; (index = CListView(window_).Selection(index)) >= 0;)
    indexes.push_back(index);
  return indexes;
}

std::vector<int> CPageCellList::AllIndexes() const {
  std::vector<int> indexes(pages_.size());
  std::iota(indexes.begin(), indexes.end(), 0);
  return indexes;
}

void CPageCellList::SetSelected(int index, bool selected) const {
  LVITEMW item = {.state = selected ? LVIS_SELECTED : 0u, .stateMask = LVIS_SELECTED};
  Send(LVM_SETITEMSTATE, index, &item);
}

std::pair<int, int> CPageCellList::VisibleRange() const {
  const auto count_while = [&](auto holds) {
    const auto indexes = std::views::iota(0, Count());
    return static_cast<int>(std::ranges::partition_point(indexes, holds) - indexes.begin());
  };
  const int height = ClientRect().bottom;
  return {count_while([&](int index) { return CellRect(index).bottom <= 0; }),
          count_while([&](int index) { return CellRect(index).top < height; })};
}

void CPageCellList::InvalidateCell(int index) const {
  if (index >= Count()) return;
  const RECT cell = CellRect(index);
  InvalidateRect(window_, &cell, FALSE);
}

RECT CPageCellList::CellRect(int index) const {
  RECT picture = {.left = LVIR_ICON};
  Send(LVM_GETITEMRECT, index, &picture);
  return Rect_Centered(picture, cell_);
}

MessageResult CPageCellList::OnReflected(const WindowMessage& message) {
  if (message.id != WM_NOTIFY || message.Record<NMHDR>().code != NM_CUSTOMDRAW) return kUnhandled;
  const NMCUSTOMDRAW& draw = message.Record<NMCUSTOMDRAW>();
  if (draw.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  if (draw.dwDrawStage != CDDS_ITEMPREPAINT) return CDRF_DODEFAULT;
  if (draw.dwItemSpec < pages_.size()) DrawCell(draw.hdc, static_cast<int>(draw.dwItemSpec));
  return CDRF_SKIPDEFAULT;
}

void CPageCellList::DrawCell(HDC dc, int index) const {
  const bool selected = IsSelected(index);
  const bool highlighted = selected && HasFocus();
  const COLORREF window = GetSysColor(COLOR_WINDOW);
  const COLORREF tint =
      highlighted ? GetSysColor(COLOR_HIGHLIGHT) : Ui_DarkenColor(Ui_FaceColor(), 20);
  const COLORREF background = selected ? tint : window;

  CCanvas canvas(cell_);
  const RECT cell = Rect_At(0, 0, cell_.cx, cell_.cy);
  Ui_FillRectangle(canvas, cell, window);
  Ui_DrawPanel(canvas, cell, {background, background, Ui_MixColors(window, tint, 55)});

  const CScopedSelect font(canvas, Font());
  const std::wstring number =
      std::to_wstring(index + 1) + (pages_[index]->original_record ? L"*" : L"");
  RECT label = Rect_Inset(cell, kCellPadding, 1);
  label.bottom = label.top + Ui_MeasureText(canvas, number).cy;
  Ui_DrawText(canvas, number, label, kTextOneLine | DT_CENTER,
              GetSysColor(highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  painter_(canvas, {label.left, label.bottom, label.right, cell.bottom - kCellPadding}, index,
           background);

  const RECT place = CellRect(index);
  canvas.CopyTo(dc, {place.left, place.top});
}

std::vector<int> Ui_AskWhichPages(const CPageCellList& list, const PageMenu& menu, POINT at) {
  const int command = Ui_TrackResourceMenu(menu.menu_id, at, [&](HMENU popup) {
    Ui_EnableMenuItem(popup, menu.selected_command, list.SelectedCount() > 0);
  });
  if (command == menu.selected_command) return list.SelectedIndexes();
  return command == menu.all_command ? list.AllIndexes() : std::vector<int>();
}
