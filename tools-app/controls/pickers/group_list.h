#pragma once

#include "tools-app/controls/pickers/group_list_layout.h"
#include "ui/scroll_view.h"

// UiNotify codes. Those that also come in NotifyPhase::kBefore can be vetoed.
enum GroupListCode : int {
  GLN_ITEMADDED = -2001,  // second: the GroupListItem
  GLN_SELCHANGE = -2002,  // also before. first: whether it is selected; second: the item or null
  GLN_SETFOCUS = -2003,
  GLN_KILLFOCUS = -2004,
  GLN_DBLCLK = -2005,  // these three also before, with the message's two parameters
  GLN_KEYDOWN = -2006,
  GLN_KEYUP = -2007,
};

// A list of large choices, each an icon, a title and a description, under group headers. Changes
// of the options and the content show after Relayout.
class CGroupList : public CScrollView {
 public:
  GroupListOptions& Options() { return layout_.options; }
  // CLR_INVALID is the window colour.
  void SetBkColor(COLORREF color);

  // False for the id -1.
  bool AddGroup(int id, std::wstring_view caption);
  // The item lives until the list is cleared.
  GroupListItem* AddItem(std::wstring_view title, std::wstring_view text,
                         std::wstring_view extra_text, HICON icon, int group_id, int64_t value);
  // Selects without a notification.
  GroupListItem* AddItemCopy(const GroupListItem& item, bool select);
  // The items, the groups, and both. No notification is sent.
  void Clear();
  void RemoveAllGroups();
  void RemoveAll();
  // Also scrolls to the top.
  void Relayout();
  // The titles, a line each.
  std::wstring TitleLines() const;

  size_t GetItemCount() const { return layout_.items.size(); }
  GroupListItem* GetItem(size_t index) const { return layout_.items[index].get(); }
  GroupListItem* FindByData(int64_t value) const;
  // The lowest edge among the first items.
  int GetItemsBottom(size_t count) const;

  GroupListItem* GetSelectedItem() const { return selected_; }
  int64_t GetSelectedData() const { return selected_ ? selected_->user_value : 0; }
  // Whether this call selected it. Null, or a value that no item has, clears the selection.
  bool Select(GroupListItem* item);
  bool SelectByData(int64_t value) { return Select(FindByData(value)); }
  // Whether it scrolled.
  bool EnsureVisible(const GroupListItem& item);

 protected:
  void OnCreate() override;
  void OnSize(SIZE /*client*/) override { Layout(); }
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;
  // The default sends it to the parent.
  virtual LRESULT Report(GroupListCode code, NotifyPhase phase, intptr_t first = 0,
                         intptr_t second = 0);

 private:
  bool Contains(const GroupListItem* item) const;
  void CreateFonts();
  void Layout();
  LRESULT OnReportedInput(GroupListCode code, const WindowMessage& message);
  void MoveSelection(UINT key);
  COLORREF Background() const;
  void DrawGroupHeader(HDC dc, const GroupListGroup& group) const;
  void DrawItem(HDC dc, size_t index) const;

  CGroupListLayout layout_;
  GroupListItem* selected_ = nullptr;
  COLORREF background_ = CLR_INVALID;
  CScopedFont group_font_;
  CScopedFont title_font_;
  CScopedFont text_font_;
};
