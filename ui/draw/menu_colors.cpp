#include "ui/draw/menu_colors.h"

#include <mutex>
#include <optional>

#include "ui/common_controls.h"
#include "ui/draw/canvas.h"
#include "ui/draw/colors.h"
#include "ui/draw/drawing.h"
#include "ui/window_ref.h"

namespace {

constexpr int kFewestTrueColorBits = 9;
// Below this a line of two pixels hardly shows.
constexpr int kLeastVisibleDistance = 24;
constexpr int kSeparatorShare = 25;

std::mutex& ColorsLock() {
  static std::mutex lock;
  return lock;
}

std::optional<MenuColors>& SharedColors() {
  static std::optional<MenuColors> colors;
  return colors;
}

void ColorBand(HWND rebar, int band, HWND command_bar, COLORREF column) {
  REBARBANDINFOW info = {.cbSize = sizeof(info), .fMask = RBBIM_STYLE | RBBIM_COLORS | RBBIM_CHILD};
  if (!SendMessageW(rebar, RB_GETBANDINFOW, band, reinterpret_cast<LPARAM>(&info))) return;
  if (info.hwndChild == command_bar) {
    info.fStyle |= RBBS_NOGRIPPER;
  } else {
    info.clrBack = column;
  }
  info.fMask &= ~RBBIM_CHILD;
  SendMessageW(rebar, RB_SETBANDINFOW, band, reinterpret_cast<LPARAM>(&info));
}

}  // namespace

COLORREF Ui_SeparatorColor(COLORREF column, COLORREF background, COLORREF text) {
  if (Ui_ColorDistance(column, background) >= kLeastVisibleDistance) return column;
  return Ui_MixColors(background, text, kSeparatorShare);
}

MenuColors Ui_ComputeMenuColors(int bits_per_pixel) {
  const auto system = [](int index) { return GetSysColor(index); };
  MenuColors colors = {.background = system(COLOR_WINDOW),
                       .column = system(COLOR_BTNFACE),
                       .selection_fill = system(COLOR_HIGHLIGHT),
                       .selection_border = system(COLOR_HIGHLIGHT),
                       .icon_shadow = system(COLOR_GRAYTEXT),
                       .border = system(COLOR_WINDOWFRAME),
                       .disabled_text = system(COLOR_GRAYTEXT),
                       .text = system(COLOR_WINDOWTEXT),
                       .selected_text = system(COLOR_HIGHLIGHTTEXT),
                       .button_text = system(COLOR_BTNTEXT),
                       .menu_text = system(COLOR_MENUTEXT)};
  if (bits_per_pixel >= kFewestTrueColorBits) {
    colors.background = Ui_MixColors(system(COLOR_WINDOW), system(COLOR_WINDOWTEXT), 3);
    colors.column = Ui_MixColors(system(COLOR_BTNFACE), system(COLOR_WINDOW), 20);
    colors.selection_border = Ui_MixColors(system(COLOR_HIGHLIGHT), system(COLOR_WINDOW), 50);
    colors.icon_shadow = Ui_MixColors(system(COLOR_BTNFACE), system(COLOR_WINDOWTEXT), 35);
  }
  colors.separator = Ui_SeparatorColor(colors.column, colors.background, colors.text);
  return colors;
}

void Ui_UpdateMenuColors() {
  const MenuColors colors = Ui_ComputeMenuColors(Ui_BitsPerPixel(CClientDc()));
  const std::scoped_lock guard(ColorsLock());
  SharedColors() = colors;
}

MenuColors Ui_MenuColors() {
  {
    const std::scoped_lock guard(ColorsLock());
    if (SharedColors()) return *SharedColors();
  }
  Ui_UpdateMenuColors();
  return Ui_MenuColors();
}

void Ui_ApplyRebarColors(HWND command_bar, HWND rebar) {
  Ui_UpdateMenuColors();
  if (!rebar) rebar = GetParent(command_bar);
  // Other windows may give the rebar's message numbers other meanings.
  if (!CWindowRef(rebar).IsOfClass(REBARCLASSNAMEW)) return;
  const COLORREF column = Ui_MenuColors().column;
  const int bands = static_cast<int>(SendMessageW(rebar, RB_GETBANDCOUNT, 0, 0));
  for (int band = 0; band < bands; ++band) ColorBand(rebar, band, command_bar, column);
  if (bands == 0) return;
  // Hiding and showing a band makes the rebar lay itself out again.
  SendMessageW(rebar, RB_SHOWBAND, 0, FALSE);
  SendMessageW(rebar, RB_SHOWBAND, 0, TRUE);
}
