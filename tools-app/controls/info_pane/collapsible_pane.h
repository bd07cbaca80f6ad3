#pragma once

#include "tools-app/controls/info_pane/info_pane.h"

// A caption box, about 36 pixels high, that drops an information pane down when it is clicked.
class CCollapsiblePane : public CControl {
 public:
  // As for CInfoPane.
  CCollapsiblePane(FileContent content, CGuardedItemArray* list);
  ~CCollapsiblePane() override;

  void SetCurrentItem(CItemNode* item, bool force = false, bool wait = false);
  void Retranslate();
  // The second line then shows the item's name in place of a hint.
  void SetStaticCaption() { static_caption_ = true; }
  void ShowDropDown(bool show);
  bool IsOpen() const { return side_ != Side::kClosed; }

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  enum class Side { kClosed, kBelow, kAbove };
  class CPopupPane;

  void OnPopupDeactivated();
  std::wstring SecondLine() const;

  std::unique_ptr<CPopupPane> pane_;
  Side side_ = Side::kClosed;
  bool static_caption_ = false;
  ULONGLONG closed_under_cursor_at_ = 0;
};
