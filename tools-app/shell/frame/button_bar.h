#pragma once

#include <functional>

#include "tools-app/controls/basic/app_dialog.h"

// A coloured bar of large buttons: the command bar and the navigation bar.
class CButtonBar : public CAppDialog {
 public:
  struct Entry {
    int id;
    int icon;
    bool follows_right_edge;
    std::function<void()> action;
  };

  CButtonBar(int template_id, std::vector<Entry> entries)
      : CAppDialog(template_id), entries_(std::move(entries)) {}

  int Height() const { return Rect_Height(Bounds()); }

 protected:
  void OnInit() override;
  void OnSize(SIZE client) override;
  bool OnCommand(int id, int code) override;
  MessageResult OnMessage(const WindowMessage& message) override;

 private:
  static void PaintBackground(HDC dc, const RECT& area, COLORREF base);

  std::vector<Entry> entries_;
  CScopedFont font_;
  // Where each entry's button stands in the bar's template, and the template's width.
  std::vector<RECT> template_bounds_;
  int template_width_ = 0;
};
