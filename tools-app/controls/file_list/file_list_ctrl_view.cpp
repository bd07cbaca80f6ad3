// What a CFileListCtrl paints, and the messages that it answers.

#include "base/text/string_util.h"
#include "resources/pdfkorrin3/icons.h"
#include "tools-app/controls/file_list/file_list_ctrl.h"
#include "tools-app/controls/file_list/file_type_cache.h"
#include "tools-app/controls/file_list/page_range_dialog.h"
#include "tools-app/controls/file_list/range_status.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/model/items/item_walks.h"
#include "ui/draw/drawing.h"

namespace {

// The list view has timers of its own.
constexpr UINT_PTR kStatusTimer = 0x4B00;
constexpr UINT kStatusRetryDelay = 200;
constexpr UINT kEditRangesMessage = WM_APP;

constexpr int kNarrowestColumn = 36;
constexpr int kIconSize = FileTypeEntry::kSmallSize;
constexpr int kTextInset = 4;
constexpr int kShade = 10;

RECT RangeButtonOf(const RECT& cell) {
  return Rect_Centered({cell.right - kIconSize - 1, cell.top, cell.right - 1, cell.bottom},
                       {kIconSize, kIconSize});
}

UINT AlignmentOf(FileColumnFlags column) {
  return column == kColumnSize ? DT_RIGHT : column & kColumnAnyDate ? DT_CENTER : DT_LEFT;
}

}  // namespace

std::wstring CFileListCtrl::CellText(CItemNode& item, FileColumnFlags column) const {
  if (column == kColumnPageRanges) {
    const CPageRangeList* ranges = Ui_GetItemPageRanges(&item);
    return ranges ? ranges->GetText() : L"";
  }
  const CPathInfo* file = Ui_GetItemFileRecord(&item);
  return file ? Ui_FormatFileColumn(*file, column) : L"";
}

RECT CFileListCtrl::CellRect(int row, size_t column) const {
  RECT cell = {LVIR_BOUNDS};
  Send(LVM_GETITEMRECT, row, &cell);
  for (size_t i = 0; i < column; ++i) cell.left += ListView_GetColumnWidth(window_, i);
  cell.right = cell.left + ListView_GetColumnWidth(window_, column);
  return cell;
}

void CFileListCtrl::DrawRow(HDC dc, int row) {
  CItemNode* item = GetItem(row);
  const CPathInfo* file = Ui_GetItemFileRecord(item);
  if (!file) return;
  const bool selected = ListView_GetItemState(window_, row, LVIS_SELECTED | LVIS_DROPHILITED);
  COLORREF fill = background_ == CLR_INVALID ? GetSysColor(COLOR_WINDOW) : background_;
  if (selected)
    fill = HasFocus() ? GetSysColor(COLOR_HIGHLIGHT) : Ui_DarkenColor(Ui_FaceColor(), 2 * kShade);
  if (item->HasFlag(kItemMarked)) fill = Ui_DarkenColor(fill, kShade);
  const COLORREF color =
      GetSysColor(selected && HasFocus() ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);

  const CScopedSelect font(dc, Font());
  for (size_t i = 0; i < columns_.size(); ++i) {
    const FileColumnFlags column = columns_[i].flag;
    RECT cell = CellRect(row, i);
    Ui_FillRectangle(dc, cell, Ui_DarkenColor(fill, column == kColumnTitle ? kShade : 0));
    std::wstring text = CellText(*item, column);
    if (column == kColumnTitle) {
      const HICON icon = CFileTypeCache::Instance()
                             .Lookup(file->GetOrMain(PathRole::kShown).Extension())
                             .SmallIcon();
      Ui_DrawIconAlpha(dc, {cell.left + 2, cell.top + 1}, kIconSize, icon, selected ? 0.75 : 1);
      cell.left += kIconSize + 1;
    } else if (column == kColumnPageRanges) {
      if (text.empty()) text = Ui_Translate(L"Reading...");
      DrawRangeButton(dc, row, cell);
      cell.right -= kIconSize - kTextInset;
    }
    Ui_DrawText(dc, text, Rect_Inset(cell, kTextInset, 0), kTextOneLine | AlignmentOf(column),
                color);
  }
  if (NeedsStatus(row) && !std::exchange(status_requested_, true))
    StartTimer(kStatusTimer, USER_TIMER_MINIMUM);
}

void CFileListCtrl::DrawRangeButton(HDC dc, int row, const RECT& cell) const {
  if (!HasFocus() || GetOnlySelectedRow() != row || !Ui_HasKnownPages(GetItem(row))) return;
  const RECT button = RangeButtonOf(cell);
  Ui_DrawIconAlpha(
      dc, {button.left, button.top}, kIconSize,
      Ui_GetIcon(row == pressed_row_ ? IDI_RANGE_BUTTON_PRESSED : IDI_RANGE_BUTTON, kIconSize));
}

bool CFileListCtrl::NeedsStatus(int row) const {
  CItemNode* item = GetItem(row);
  // An item that holds neither a document nor an image will never have one.
  return item && columns_.back().flag == kColumnPageRanges &&
         CellText(*item, kColumnPageRanges).empty() &&
         (Ui_GetItemPageRanges(item) ||
          (item->As<CMappedFileNode>() && item->GetChildCount() == 0));
}

bool CFileListCtrl::ComputeRowStatus(int row) {
  const ItemPtr item = rows_[row];
  const auto lock = list_->Lock();
  return Ui_ComputeRangeStatus(item.get(), content_);
}

// One row at a time, so that input is served between slow files.
void CFileListCtrl::ComputeShownStatus() {
  const int top = ListView_GetTopIndex(window_);
  for (int row = top; row <= top + ListView_GetCountPerPage(window_); ++row) {
    if (!NeedsStatus(row)) continue;
    const bool computed = ComputeRowStatus(row);
    if (computed) Send(LVM_REDRAWITEMS, row, row);
    return StartTimer(kStatusTimer, computed ? USER_TIMER_MINIMUM : kStatusRetryDelay);
  }
  status_requested_ = false;
}

void CFileListCtrl::EditPageRanges() {
  const int row = GetOnlySelectedRow();
  if (!has_ranges_ || !GetItem(row)) return;
  const ItemPtr item = rows_[row];
  if (!ComputeRowStatus(row) || !Ui_HasKnownPages(item.get())) return;
  CPageRangeDialog dialog(*item);
  if (App_RunModal(dialog) != IDOK) return;
  RefreshItem(item.get());
  Ui_Notify(window_, kFileListChanged, NotifyPhase::kNone);
}

bool CFileListCtrl::OnLButton(const WindowMessage& message) {
  LVHITTESTINFO hit = {message.Point()};
  const int row = ListView_HitTest(window_, &hit);
  if (!has_ranges_ || row < 0 || row != GetOnlySelectedRow()) return false;
  if (columns_.back().flag == kColumnPageRanges && message.id == WM_LBUTTONDOWN &&
      hit.pt.x < RangeButtonOf(CellRect(row, columns_.size() - 1)).left) {
    return false;
  }
  pressed_row_ = row;
  Redraw();
  Default(message);  // returns when the button is released
  pressed_row_ = -1;
  Invalidate();
  Post(kEditRangesMessage);
  return true;
}

MessageResult CFileListCtrl::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_TIMER:
      if (message.wparam != kStatusTimer) break;
      StopTimer(kStatusTimer);
      ComputeShownStatus();
      return 0;
    case kEditRangesMessage:
      EditPageRanges();
      return 0;
    // Enter opens the page ranges of the selected row, as a double click on it does.
    case WM_KEYDOWN:
      if (message.wparam != VK_RETURN || !has_ranges_) break;
      Post(kEditRangesMessage);
      return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      Invalidate();
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (OnLButton(message)) return 0;
      break;
  }
  return CWindow::OnMessage(message);
}

MessageResult CFileListCtrl::OnNotify(NMHDR& header) {
  if (header.code != HDN_ITEMCHANGINGW) return kUnhandled;
  const HDITEMW* column = reinterpret_cast<NMHEADERW&>(header).pitem;
  const bool too_narrow = column && (column->mask & HDI_WIDTH) && column->cxy < kNarrowestColumn;
  return too_narrow ? MessageResult(TRUE) : kUnhandled;
}

MessageResult CFileListCtrl::OnReflected(const WindowMessage& message) {
  if (message.id == WM_DRAWITEM) {
    const auto& draw = message.Record<DRAWITEMSTRUCT>();
    DrawRow(draw.hDC, static_cast<int>(draw.itemID));
    return TRUE;
  }
  if (message.id != WM_NOTIFY) return kUnhandled;
  switch (message.Record<NMHDR>().code) {
    case LVN_GETDISPINFOW:
      // For screen readers.
      if (LVITEMW& cell = message.Record<NMLVDISPINFOW>().item;
          (cell.mask & LVIF_TEXT) && GetItem(cell.iItem) && cell.iSubItem < std::ssize(columns_)) {
        Str_CopyW({cell.pszText, static_cast<size_t>(cell.cchTextMax)},
                  CellText(*GetItem(cell.iItem), columns_[cell.iSubItem].flag));
      }
      return 0;
    case LVN_ODFINDITEMW:
      return FindByTyping(message.Record<NMLVFINDITEMW>());
    case LVN_COLUMNCLICK:
      if (SortBy(columns_[message.Record<NMLISTVIEW>().iSubItem].sort)) {
        Ui_Notify(window_, kFileListSorted, NotifyPhase::kNone);
      }
      return 0;
    case LVN_ITEMCHANGED:
    case LVN_ODSTATECHANGED:
      Invalidate();  // the range button belongs to a single selection
      Ui_Notify(window_, kFileListSelectionChanged, NotifyPhase::kNone);
      return 0;
  }
  return kUnhandled;
}

int CFileListCtrl::FindByTyping(const NMLVFINDITEMW& request) const {
  for (int i = 0; i < Count() && (request.lvfi.flags & LVFI_STRING); ++i) {
    const int row = (std::max(request.iStart, 0) + i) % Count();
    if (Str_StartsWithNoCase(CellText(*GetItem(row), kColumnTitle), request.lvfi.psz)) return row;
  }
  return -1;
}
