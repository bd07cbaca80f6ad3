#include "tests/gallery/gallery.h"
#include "tools-app/controls/info_pane/pane_tab_bar.h"

namespace {

constexpr UINT_PTR kPointTimer = 1;

// Three bars: the information pane's own, scrolled, with the mouse resting on its "Scroll Left"
// button; one with every button and hot tracking; and one whose tabs share a narrow width.
class CPaneTabsHost : public CGalleryHost {
 public:
  CPaneTabsHost() : CGalleryHost({300, 100}) {
    const int height = CPaneTabBar::Height();
    pane_.CreateChild(window_, {8, 8, 292, 8 + height}, 1,
                      kChildStyle | kPaneTabScrolls | kPaneTabFlatEdge | kPaneTabToolTips);
    full_.CreateChild(window_, {8, 40, 292, 40 + height}, 2,
                      kChildStyle | kPaneTabScrolls | kPaneTabCloseButton | kPaneTabHotTrack |
                          kPaneTabBoldSelection | kPaneTabToolTips);
    shared_.CreateChild(window_, {8, 72, 292, 72 + height}, 3,
                        kChildStyle | kPaneTabCloseButton | kPaneTabFlatEdge);
    for (int page = 1; page <= 14; ++page) Add(pane_, std::to_wstring(page));
    for (const wchar_t* text : {L"Summary", L"Pages", L"Fonts", L"Images", L"Security"})
      Add(full_, text);
    for (const wchar_t* text : {L"Cover", L"Contents", L"Chapter One", L"Index", L"Notes"})
      Add(shared_, text);
    pane_.SetCurSel(12, false);
    full_.SetCurSel(1, false);
    shared_.SetCurSel(2, false);
    Defer(kPointTimer, 500);
  }

 private:
  static void Add(CPaneTabBar& bar, std::wstring text) {
    bar.InsertItem(bar.Count(), std::make_unique<CPaneTabItem>(std::move(text)), false, true);
  }

  void OnTimer(UINT_PTR) override {
    const RECT button = pane_.Layout().left_button;
    const POINT at = pane_.ToScreen({(button.left + button.right) / 2, button.top + 5});
    SetCursorPos(at.x, at.y);
  }

  CPaneTabBar pane_;
  CPaneTabBar full_;
  CPaneTabBar shared_;
};

const GalleryEntry pane_tabs("pane-tabs", [] { CPaneTabsHost().Run(); });

}  // namespace
