#include "resources/pdfkorrin3/frame.h"
#include "tests/gallery/gallery.h"
#include "tools-app/shell/frame/button_bar.h"
#include "tools-app/shell/preferences/about_page.h"

namespace {

// The states of our push button in rows: plain, flat, icon only; under them the command bar. The
// mouse rests on the second button of the first row.
const GalleryEntry icon_buttons("icon-buttons", [] {
  CGalleryHost host({700, 230});
  constexpr const wchar_t* kCaptions[] = {L"Normal",  L"Hot",     L"Pressed", L"Disabled",
                                          L"Focused", L"Latched", L"Add..."};
  constexpr int kCount = std::size(kCaptions);
  std::vector<std::unique_ptr<CIconStatic>> buttons;
  for (const DWORD look : {DWORD{0}, DWORD{BS_FLAT}, DWORD{BS_ICON}}) {
    for (int i = 0; i < kCount; ++i) {
      const int row = static_cast<int>(buttons.size()) / kCount;
      CIconStatic& button = *buttons.emplace_back(std::make_unique<CIconStatic>());
      const SIZE size = look == BS_ICON ? SIZE{40, 40} : SIZE{92, 30};
      button.CreateChild(host, Rect_At(8 + i * 98, 8 + row * 40, size.cx, size.cy), 100 + i,
                         kChildStyle | WS_TABSTOP | (look & BS_FLAT));
      button.SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
      if (look != BS_ICON) button.SetText(kCaptions[i]);
      button.SetIcon(i == 0            ? IDI_START
                     : i == kCount - 1 ? IDI_DOCUMENT
                                       : IDI_HELP,
                     look == BS_ICON ? CIconStatic::kFittingSize : 16);
      if (i == 2) button.Send(BM_SETSTATE, TRUE);
      if (i == 3) button.Enable(false);
      if (i == 5) button.SetLatched(true);
      if (i == 6) button.ShowDropPart();
    }
  }
  CButtonBar bar(IDD_COMMAND_BAR, {{IDC_SELECT_TOOL, IDI_PROGRAM, false, [] {}},
                                   {IDC_PREFERENCES, IDI_PREFERENCES, true, [] {}},
                                   {IDC_SHOW_HELP, IDI_HELP, true, [] {}}});
  bar.CreateModeless(host);
  bar.SetBounds(Rect_At(0, 150, 700, bar.Height()));
  bar.Button(IDC_SELECT_TOOL).SetLatched(true);
  bar.Show();
  ShowWindow(host, SW_SHOWNORMAL);
  buttons[4]->Focus();
  SetCursorPos(buttons[1]->ScreenRect().left + 30, buttons[1]->ScreenRect().top + 12);
  host.Run();
});

const GalleryEntry about_page("about-page", [] {
  CGalleryHost host({574, 346});
  CAboutPage page;
  page.CreateModeless(host);
  host.Run(page);
});

}  // namespace
