#pragma once

#include "tools-app/controls/basic/tab_keys.h"
#include "ui/control.h"
#include "ui/message_loop.h"
#include "ui/viewport.h"

// The codes of the strip's UiNotify records.
enum TabStripCode : int {
  kTabAdded = -2051,
  // Before and after, for the old tab and then the new: first = selected, second = the index.
  kTabSelectionChanged = -2052,
  kTabFocusGained = -2053,
  kTabFocusLost = -2054,
  kTabDoubleClick = -2055,
  kTabKeyDown = -2056,
  kTabKeyUp = -2057,
};

// The id of the viewport that holds the selected page.
inline constexpr int kTabPageViewportId = 0xE810;
// The id of the strip's own keyboard target, the first of its children.
inline constexpr int kTabKeysId = 0xE811;

// A column of tabs with the selected tab's page framed at their right. The pages become the
// children of a viewport in the frame, which scrolls a page that is larger than the frame; their
// UiNotify records of the codes -2101 and -2102 go on to the strip's parent.
//
// The strip is a tab stop before its page. Since the dialog manager never stops on a window that
// holds other controls, the keyboard focus goes to a window of the strip's own, without extent,
// which hands its keys to the strip.
class CTabStrip : public CControl {
 public:
  CTabStrip();

  void SetTabSize(int width);
  // The texts are English. Several tabs may share a page. Returns the tab's index.
  int AddTab(HWND page, std::wstring_view caption, std::wstring_view tooltip = {});
  void ReplacePage(int index, HWND page);
  // Clamps the index. False when nothing changed.
  bool SelectTab(int index);
  void Retranslate();

  int GetTabCount() const { return static_cast<int>(tabs_.size()); }
  int GetSelectedIndex() const { return selected_; }
  HWND GetTabPage(int index) const;
  HWND GetSelectedPage() const { return GetTabPage(selected_); }

 protected:
  void OnCreate() override;
  void OnSize(SIZE client) override;
  MessageResult OnNotify(NMHDR& header) override;
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  struct Tab {
    CWindowRef page;
    std::wstring caption;
    std::wstring tooltip;
    bool truncated = false;
  };

  class CKeyTarget final : public CWindow {
   public:
    explicit CKeyTarget(CTabStrip& strip) : strip_(strip) {}

   protected:
    MessageResult OnMessage(const WindowMessage& message) override;

   private:
    CTabStrip& strip_;
  };

  RECT TabRect(int index) const;
  RECT FrameRect() const;
  int TabAt(POINT point) const;
  void PlacePage();
  void PaintTab(HDC dc, int index);
  void Navigate(WPARAM key);
  bool FilterKey(const MSG& message);
  bool ShowsFocus() const;
  void FocusPage(CWindowRef page);
  LRESULT Announce(TabStripCode code, const WindowMessage& message);
  MessageResult OnFocusChange(UINT id);
  void UpdateToolTip(int index);

  CKeyTarget keys_{*this};
  CViewport viewport_;
  CScopedMessageFilter key_filter_;
  std::vector<Tab> tabs_;
  int selected_ = -1;
  int tab_width_ = 135;
  CScopedFont font_;
  CWindow tooltip_;
  int tooltip_tab_ = -1;
};
