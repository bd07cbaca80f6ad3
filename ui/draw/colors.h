#pragma once

#include <algorithm>

#include "base/win/windows.h"

inline constexpr COLORREF kColorBlack = RGB(0, 0, 0);
inline constexpr COLORREF kColorWhite = RGB(255, 255, 255);
// The pale blue of the command bar and the title bars.
inline constexpr COLORREF kColorAccent = RGB(198, 214, 226);

constexpr COLORREF Ui_LightenColor(COLORREF color, int amount) {
  const auto channel = [&](int value) { return std::clamp(value + amount, 0, 255); };
  return RGB(channel(GetRValue(color)), channel(GetGValue(color)), channel(GetBValue(color)));
}

constexpr COLORREF Ui_DarkenColor(COLORREF color, int amount) {
  return Ui_LightenColor(color, -amount);
}

// `from`, moved `part` of `whole` of the way towards `to`.
constexpr COLORREF Ui_MixColors(COLORREF from, COLORREF to, int part, int whole = 100) {
  const auto channel = [&](int a, int b) { return a + (b - a) * part / whole; };
  return RGB(channel(GetRValue(from), GetRValue(to)), channel(GetGValue(from), GetGValue(to)),
             channel(GetBValue(from), GetBValue(to)));
}

// The largest difference of a channel between the two colours.
constexpr int Ui_ColorDistance(COLORREF a, COLORREF b) {
  const auto apart = [](int x, int y) { return x > y ? x - y : y - x; };
  const int red = apart(GetRValue(a), GetRValue(b));
  const int green = apart(GetGValue(a), GetGValue(b));
  const int blue = apart(GetBValue(a), GetBValue(b));
  return red > green ? (red > blue ? red : blue) : (green > blue ? green : blue);
}

inline COLORREF Ui_FaceColor() { return GetSysColor(COLOR_BTNFACE); }

// The tinted text of headings and group boxes.
inline COLORREF Ui_CaptionColor(bool enabled = true) {
  const COLORREF color = Ui_MixColors(GetSysColor(COLOR_BTNTEXT), GetSysColor(COLOR_HIGHLIGHT), 70);
  return enabled ? color : Ui_MixColors(color, Ui_FaceColor(), 50);
}
