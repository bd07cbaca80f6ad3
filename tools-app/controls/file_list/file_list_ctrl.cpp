// The rows and columns of a CFileListCtrl. The list view keeps no data of its own.

#include "tools-app/controls/file_list/file_list_ctrl.h"

#include <algorithm>

#include "resources/pdfkorrin3/icons.h"
#include "tools-app/controls/file_list/file_drop_target.h"
#include "tools-app/controls/file_list/range_status.h"
#include "tools-app/model/items/item_walks.h"
#include "ui/draw/icons.h"
#include "ui/translation.h"

namespace {

constexpr uint32_t kBasicColumns = kColumnTitle | kColumnExtension | kColumnLocation | kColumnSize;
constexpr int kRowHeight = 18;
constexpr int kSortMarkSize = 16;
enum SortMark { kMarkAscending, kMarkDescending, kMarkNone };

ItemPtr NewItem(FileContent content, const std::wstring& path) {
  if (content == FileContent::kImages) return std::make_shared<CInputFileItem>(path, true);
  if (content == FileContent::kDocuments) return std::make_shared<CDocumentItem>(path, true);
  return std::make_shared<CMappedFileNode>(path, true);
}

}  // namespace

CFileListCtrl::CFileListCtrl(FileContent content, bool no_ranges)
    : content_(content),
      has_ranges_(!no_ranges &&
                  (content == FileContent::kImages || content == FileContent::kDocuments)),
      shown_(kBasicColumns |
             (has_ranges_ ? uint32_t{kColumnPageRanges} : kColumnAttributes | kColumnModified)) {}

CFileListCtrl::~CFileListCtrl() { Destroy(); }

bool CFileListCtrl::Attach(CWindowRef placeholder) {
  constexpr DWORD kStyle = kChildStyle | WS_TABSTOP | WS_BORDER | LVS_REPORT | LVS_SHOWSELALWAYS |
                           LVS_OWNERDATA | LVS_OWNERDRAWFIXED | LVS_SHAREIMAGELISTS;
  if (!CreateInPlaceOf(placeholder, kStyle)) return false;
  Send(CCM_SETUNICODEFORMAT, TRUE);
  View().AddExStyle(LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER);
  // Only its height counts.
  row_images_.Reset(ImageList_Create(1, kRowHeight - 1, ILC_COLOR32, 0, 1));
  Send(LVM_SETIMAGELIST, LVSIL_SMALL, row_images_.Get());
  header_images_.Reset(
      ImageList_Create(kSortMarkSize, kSortMarkSize, ILC_COLOR32 | ILC_MASK, 0, 1));
  for (const int icon : {IDI_SORT_ASCENDING, IDI_SORT_DESCENDING, IDI_SORT_NONE}) {
    ImageList_AddIcon(header_images_.Get(), Ui_GetIcon(icon, kSortMarkSize));
  }
  BuildColumns();
  ReadRows();
  return true;
}

void CFileListCtrl::AcceptDrops() {
  if (drop_target_) return;
  drop_target_ =
      std::make_unique<CFileDropTarget>(content_, [this](const std::vector<std::wstring>& files) {
        AddFiles(files);
        Ui_Notify(window_, kFileListDropped, NotifyPhase::kNone);
      });
  RegisterDragDrop(window_, drop_target_.get());
}

void CFileListCtrl::OnDestroy() {
  if (drop_target_) RevokeDragDrop(window_);
}

void CFileListCtrl::SetItemList(CGuardedItemArray* list) {
  list_ = list;
  Refresh();
}

void CFileListCtrl::Refresh() {
  Change([](CFileItemList& list) { list.ClearMarks(); });
}

void CFileListCtrl::Change(const std::function<void(CFileItemList&)>& change) {
  const int selected_row = View().Selection();
  const ItemPtr selected = GetItem(selected_row) ? rows_[selected_row] : nullptr;
  if (list_) {
    const auto lock = list_->Lock();
    change(*list_);
  }
  ReadRows();
  SelectOnlyRow(FindData(selected.get()));
}

void CFileListCtrl::ReadRows() {
  rows_.clear();
  if (list_) {
    const auto lock = list_->Lock();
    rows_.assign(list_->begin(), list_->end());
  }
  Send(LVM_SETITEMCOUNT, rows_.size());
  UpdateSortMarks();
  Invalidate();
}

void CFileListCtrl::Retranslate() {
  for (int i = 0; i < std::ssize(columns_); ++i)
    View().SetColumnTitle(i, Ui_Translate(columns_[i].title));
  UpdateSortMarks();
  for (const ItemPtr& item : rows_) RefreshItem(item.get());
}

void CFileListCtrl::RefreshItem(CItemNode* item) {
  if (!list_) return;
  const auto lock = list_->Lock();
  if (CPageRangeList* ranges = Ui_GetItemPageRanges(item)) ranges->SetText({});
  Invalidate();
}

void CFileListCtrl::SetBkColor(COLORREF color) {
  background_ = color;
  Send(LVM_SETBKCOLOR, 0, color);
  Redraw();
}

void CFileListCtrl::SetColumns(uint32_t shown) {
  if (std::exchange(shown_, shown) != shown) BuildColumns();
}

void CFileListCtrl::ToggleColumn(FileColumnFlags column) {
  if (column & kColumnAnyDate) SetSortFlags(0);
  SetColumns(Ui_ToggleFileColumn(shown_, column));
}

void CFileListCtrl::BuildColumns() {
  for (int i = static_cast<int>(columns_.size()) - 1; i >= 0; --i) Send(LVM_DELETECOLUMN, i);
  columns_ = Ui_ListFileColumns(has_ranges_ ? shown_ : shown_ & ~kColumnPageRanges);
  for (int i = 0; i < std::ssize(columns_); ++i) {
    View().InsertColumn(i, Ui_Translate(columns_[i].title), columns_[i].width);
  }
  UpdateSortMarks();
  Invalidate();
}

void CFileListCtrl::UpdateSortMarks() {
  const CWindowRef header = reinterpret_cast<HWND>(Send(LVM_GETHEADER));
  const uint32_t sort = GetSortFlags();
  header.Send(HDM_SETIMAGELIST, 0, header_images_.Get());
  for (size_t i = 0; i < columns_.size() && columns_[i].sort; ++i) {
    HDITEMW item = {
        .mask = HDI_IMAGE | HDI_FORMAT, .fmt = HDF_STRING | HDF_IMAGE, .iImage = kMarkNone};
    if (sort & columns_[i].sort)
      item.iImage = sort & kSortDescending ? kMarkDescending : kMarkAscending;
    header.Send(HDM_SETITEMW, i, &item);
  }
}

int CFileListCtrl::FindData(const CItemNode* item) const {
  const auto found = std::ranges::find(rows_, item, &ItemPtr::get);
  return found == rows_.end() ? -1 : static_cast<int>(found - rows_.begin());
}

std::vector<int> CFileListCtrl::GetSelectedRows() const {
  std::vector<int> rows;
  for (int row = View().Selection(); GetItem(row); row = View().Selection(row)) rows.push_back(row);
  return rows;
}

int CFileListCtrl::GetOnlySelectedRow() const {
  return Send(LVM_GETSELECTEDCOUNT) == 1 ? View().Selection() : -1;
}

void CFileListCtrl::SelectOnlyRow(int row) {
  ListView_SetItemState(window_, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  if (GetItem(row)) View().Select(row);
}

void CFileListCtrl::AddFiles(std::span<const std::wstring> paths) {
  std::vector<ItemPtr> items;
  for (const std::wstring& path : paths) {
    if (!path.empty()) items.push_back(NewItem(content_, path));
  }
  AddItems(items);
}

void CFileListCtrl::AddItems(std::span<const ItemPtr> items) {
  Change([&](CFileItemList& list) {
    list.ClearMarks();
    for (const ItemPtr& item : items) {
      item->SetFlags(kItemMarked);
      list.InsertSorted(item);
    }
  });
}

void CFileListCtrl::RemoveSelected() {
  const std::vector<int> selected = GetSelectedRows();
  if (selected.empty()) return;
  Change([&](CFileItemList& list) {
    for (const int row : selected) rows_[row]->SetFlags(kItemRemoved);
    list.Purge();
    if (list.empty()) list.SetSortFlags(0, ~0u);
  });
  const int follower = selected.back() + 1 - static_cast<int>(selected.size());
  SelectOnlyRow(follower < Count() ? follower : 0);
}

void CFileListCtrl::DeleteAll() {
  Change([](CFileItemList& list) { list.DeleteAll(); });
}

bool CFileListCtrl::MoveSelected(int step) {
  const int row = GetOnlySelectedRow();
  if (!GetItem(row) || !GetItem(row + step)) return false;
  Change([&](CFileItemList& list) {
    const int index = list.IndexOf(GetItem(row));
    if (index >= 0) list.InsertAt(index + step, list.Take(index));
    list.SetSortFlags(0, ~0u);
  });
  return true;
}

bool CFileListCtrl::SortBy(FileSortFlags column) {
  bool sorted = false;
  Change([&](CFileItemList& list) {
    sorted = column != 0 && list.SortBy(column);
    list.ClearMarks();
  });
  return sorted;
}

void CFileListCtrl::SetSortFlags(uint32_t flags) {
  if (!list_) return;
  const auto lock = list_->Lock();
  list_->SetSortFlags(flags, ~0u);
  UpdateSortMarks();
}

uint32_t CFileListCtrl::GetSortFlags() const { return list_ ? list_->GetSortFlags() : 0; }
