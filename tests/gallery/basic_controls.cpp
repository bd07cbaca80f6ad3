#include "tests/gallery/gallery.h"
#include "tools-app/controls/basic/app_dialog.h"
#include "tools-app/controls/basic/busy_panel.h"
#include "tools-app/controls/basic/group_box.h"
#include "tools-app/controls/basic/progress_panel.h"
#include "tools-app/controls/basic/tab_strip.h"
#include "tools-app/controls/basic/wait_animation.h"

namespace {

const GalleryEntry basic_controls("basic-controls", [] {
  CGalleryHost host;
  CTabStrip tabs;
  tabs.CreateChild(host);
  CGalleryHost::CreateParams frame = {.parent = tabs, .window_class = WC_STATICW};
  CWindow page;
  page.CreateWith(frame);
  for (const wchar_t* caption : {L"General", L"Security and Permissions",
                                 L"A caption that is far too long to fit into its tab"}) {
    tabs.AddTab(page, caption);
  }
  tabs.SelectTab(1);

  CCaptionLabel banner;
  banner.CreateChild(page, Rect_At(0, 0, 500, banner.GetHeight() + 20));
  banner.SetStyle(CaptionStyle::kBanner);
  banner.SetText(L"A banner");
  banner.SetSubText(L"With its subtitle");

  CIconStatic buttons[3];
  for (int i = 0; i < 3; ++i) {
    buttons[i].CreateChild(page, Rect_At(i * 140, 60, 130, 34));
    buttons[i].SetText(L"Button");
  }
  buttons[0].SetIcon(IDI_START);
  buttons[1].ShowDropPart();
  buttons[2].Enable(false);

  CProgressPanel progress;
  progress.CreateChild(page, Rect_At(0, 110, 340, 90));
  for (int level : {0, 1}) {
    progress.SetRange(level, 3);
    progress.SetPos(level, level + 1);
    progress.SetStatus(level, L"C:\\Documents\\report.pdf");
  }
  CBusyPanel busy;
  busy.CreateChild(page, Rect_At(0, 220, 200, 90));
  busy.SetText(L"Please wait...");
  busy.Start();
  CWaitAnimation search;
  search.CreateChild(page, Rect_At(240, 220, 64, 64));
  search.Start();
  host.Run(tabs);
});

// Plain, filled, disabled and narrow group boxes.
const GalleryEntry group_boxes("group-boxes", [] {
  CGalleryHost host({560, 240});
  const RECT places[] = {Rect_At(10, 10, 200, 100), Rect_At(230, 10, 200, 100),
                         Rect_At(10, 120, 200, 100), Rect_At(450, 10, 40, 210)};
  const wchar_t* captions[] = {L"Text Options:", L"A filled box with a long caption", L"Disabled",
                               L""};
  CGroupBox boxes[std::size(places)];
  for (size_t i = 0; i < std::size(places); ++i) {
    const CWindowRef box = CreateWindowW(
        WC_BUTTONW, captions[i], WS_CHILD | WS_VISIBLE | BS_GROUPBOX, places[i].left, places[i].top,
        Rect_Width(places[i]), Rect_Height(places[i]), host, nullptr, nullptr, nullptr);
    box.SetFont(static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
    boxes[i].Subclass(box);
  }
  boxes[1].SetFillColor(Ui_LightenColor(Ui_FaceColor(), 10));
  EnableWindow(boxes[2], FALSE);
  host.Run();
});

}  // namespace
