#pragma once

#include "ui/control.h"

enum class CaptionStyle {
  kHeading,  // one line on a shaded band
  kBanner,   // a title, a subtitle and a rule
  kStrip,    // a thin shaded separator
};

// A painted caption, over a static control or as a window of its own. Its title is the window text.
class CCaptionLabel : public CControl {
 public:
  static constexpr int kStripHeight = 6;

  CCaptionLabel();

  bool Attach(HWND label, CaptionStyle style = CaptionStyle::kHeading);
  void SetStyle(CaptionStyle style);
  void SetSubText(std::wstring_view text);
  void SetHeight(int height);
  // The height that shows the whole caption.
  int GetHeight() const;

 protected:
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  void PaintTitle(HDC dc, const RECT& band, int indent) const;

  CaptionStyle style_ = CaptionStyle::kHeading;
  std::wstring subtitle_;
  CScopedFont title_font_;
  CScopedFont subtitle_font_;
};
