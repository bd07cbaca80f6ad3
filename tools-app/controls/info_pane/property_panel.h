#pragma once

#include "tools-app/controls/info_pane/property_list.h"

// A captioned frame around an item's properties, which the user may collapse to its caption. All
// panels share what is collapsed and how high they are, for as long as the program runs.
class CPropertyPanel : public CControl {
 public:
  // The WM_COMMAND that the parent gets when the panel was collapsed or expanded.
  static constexpr int kToggledCommand = 32940;

  explicit CPropertyPanel(bool collapsible) : collapsible_(collapsible) {}

  void SetProperties(const ItemProperties& properties);
  bool IsExpanded() const;
  int WantedHeight() const;
  void RememberHeight() const;

 protected:
  void OnCreate() override;
  void OnSize(SIZE client) override;
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  bool IsOnToggle(POINT point) const { return collapsible_ && Rect_Contains(caption_area_, point); }

  const bool collapsible_;
  CPropertyList list_;
  CScopedFont font_;
  int caption_height_ = 0;
  std::wstring title_;
  RECT caption_area_ = {};  // as last painted
};
