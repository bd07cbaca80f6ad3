#pragma once

#include <functional>
#include <span>

#include "tools-app/controls/file_list/file_columns.h"
#include "tools-app/controls/file_list/file_content.h"
#include "ui/common_controls.h"
#include "ui/control.h"

class CFileDropTarget;

// UiNotify codes, all in NotifyPhase::kNone.
enum FileListCode : int {
  kFileListChanged = -200,  // a file's page ranges
  kFileListDropped = -201,
  kFileListSorted = -202,  // by a click on the header
  kFileListSelectionChanged = -203,
};

// A report of a list of files, one row an item. Every change that it makes takes the list's lock;
// after a change by anyone else, call Refresh. For the window thread only.
class CFileListCtrl : public CWindow {
 public:
  // Images and documents get a column of page ranges, unless `no_ranges`.
  explicit CFileListCtrl(FileContent content, bool no_ranges = false);
  ~CFileListCtrl() override;

  // Takes the place and the id of a dialog's control.
  bool Attach(CWindowRef placeholder);
  // Lets the user drop files and folders on the list.
  void AcceptDrops();
  // The list is not owned; null for none.
  void SetItemList(CGuardedItemArray* list);
  // Reads the rows anew and clears the marks of new files. The first selected item stays selected.
  void Refresh();
  // Reads the rows anew and keeps the marks.
  void ReadRows();
  void Retranslate();
  void SetBkColor(COLORREF color);

  FileContent Content() const { return content_; }
  bool HasPageRanges() const { return has_ranges_; }
  uint32_t GetColumns() const { return shown_; }
  void SetColumns(uint32_t shown);
  void ToggleColumn(FileColumnFlags column);

  int Count() const { return static_cast<int>(rows_.size()); }
  CItemNode* GetItem(int row) const {
    return row >= 0 && row < Count() ? rows_[row].get() : nullptr;
  }
  // -1 for an item that has no row.
  int FindData(const CItemNode* item) const;
  std::vector<int> GetSelectedRows() const;
  // -1 unless exactly one row is selected.
  int GetOnlySelectedRow() const;
  void SelectOnlyRow(int row);

  // The new items go to their sorted places, and they alone are marked as new.
  void AddFiles(std::span<const std::wstring> paths);
  void AddItems(std::span<const ItemPtr> items);
  void RemoveSelected();
  void DeleteAll();
  // Moves the one selected row; the list is then unsorted.
  bool MoveSelected(int step);
  // The same column again turns the direction. False when there was nothing to sort.
  bool SortBy(FileSortFlags column);
  // Says how the list is ordered, without sorting it.
  void SetSortFlags(uint32_t flags);
  uint32_t GetSortFlags() const;

  // Works the item's page range text out anew.
  void RefreshItem(CItemNode* item);
  // Opens the page range dialog for the one selected row.
  void EditPageRanges();

 protected:
  void OnDestroy() override;
  MessageResult OnMessage(const WindowMessage& message) override;
  MessageResult OnNotify(NMHDR& header) override;
  MessageResult OnReflected(const WindowMessage& message) override;
  const wchar_t* WindowClass() const override { return WC_LISTVIEWW; }

 private:
  CListView View() const { return CListView(window_); }
  // Changes the list under its lock and shows the result.
  void Change(const std::function<void(CFileItemList&)>& change);
  void BuildColumns();
  void UpdateSortMarks();
  std::wstring CellText(CItemNode& item, FileColumnFlags column) const;
  RECT CellRect(int row, size_t column) const;
  void DrawRow(HDC dc, int row);
  void DrawRangeButton(HDC dc, int row, const RECT& cell) const;
  bool NeedsStatus(int row) const;
  bool ComputeRowStatus(int row);
  void ComputeShownStatus();
  int FindByTyping(const NMLVFINDITEMW& request) const;
  bool OnLButton(const WindowMessage& message);

  const FileContent content_;
  const bool has_ranges_;
  CGuardedItemArray* list_ = nullptr;
  // The list as last read. Painting uses this, and so needs no lock.
  std::vector<ItemPtr> rows_;
  uint32_t shown_;
  std::vector<FileColumn> columns_;
  COLORREF background_ = CLR_INVALID;
  int pressed_row_ = -1;
  bool status_requested_ = false;
  CScopedImageList header_images_;
  CScopedImageList row_images_;
  std::unique_ptr<CFileDropTarget> drop_target_;
};
