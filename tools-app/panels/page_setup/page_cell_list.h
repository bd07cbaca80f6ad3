#pragma once

#include <functional>

#include "tools-app/model/items/document_item.h"
#include "tools-app/model/items/page_node.h"
#include "ui/common_controls.h"
#include "ui/window.h"

using PageNodes = std::vector<std::shared_ptr<CPageNode>>;

// Shows pages as numbered cells, in a subclassed virtual list view. An edited page has an asterisk.
class CPageCellList final : public CWindow {
 public:
  // Draws what lies under a cell's number.
  using Painter = std::function<void(HDC dc, const RECT& box, int index, COLORREF background)>;

  void Attach(HWND list, SIZE cell, Painter painter);
  // Null empties and disables the list.
  void SetPages(const CPageList* pages);
  const PageNodes& Pages() const { return pages_; }
  int Count() const { return static_cast<int>(pages_.size()); }

  // Ascending.
  std::vector<int> SelectedIndexes() const;
  int SelectedCount() const { return static_cast<int>(Send(LVM_GETSELECTEDCOUNT)); }
  std::vector<int> AllIndexes() const;
  bool IsSelected(int index) const { return Send(LVM_GETITEMSTATE, index, LVIS_SELECTED); }
  // -1 stands for every page.
  void SetSelected(int index, bool selected) const;

  // The first cell in view, and the one behind the last.
  std::pair<int, int> VisibleRange() const;
  void InvalidateCell(int index) const;

 private:
  MessageResult OnReflected(const WindowMessage& message) override;
  RECT CellRect(int index) const;
  void DrawCell(HDC dc, int index) const;

  PageNodes pages_;
  SIZE cell_ = {};
  Painter painter_;
  CScopedImageList spacer_;
};

// A menu of two commands: one for the selected pages, and one for all.
struct PageMenu {
  int menu_id;
  int selected_command;
  int all_command;
};

// Shows the menu, and returns the pages that the chosen command is for.
std::vector<int> Ui_AskWhichPages(const CPageCellList& list, const PageMenu& menu, POINT at);
