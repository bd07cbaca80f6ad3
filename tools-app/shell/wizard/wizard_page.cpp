#include "tools-app/shell/wizard/wizard_page.h"

#include "tools-app/shell/wizard/wizard_frame.h"

CWizardTool& CWizardPage::Tool() const { return frame_.Tool(); }

void CWizardPage::SetState(PageState state) {
  if (std::exchange(state_, state) != state) OnState(state);
}

void CWizardPage::SetShown(bool shown) {
  if (std::exchange(shown_, shown) == shown) return;
  if (shown) {
    frame_.Host().ResetButtonTexts();
    SetButtonTexts();
    frame_.ShowPage(PageWindow());
  }
  PageWindow().Show(shown);
  OnShow(shown);
}

void CWizardPage::OnShow(bool shown) {
  if (shown) FocusFirstControl();
}

// As in a dialog, the keyboard starts on the first control that takes it.
bool CWizardPage::FocusFirstControl() {
  // Without a control that takes Tab, the answer is any first control, which could be a label.
  const HWND first = GetNextDlgTabItem(PageWindow(), nullptr, FALSE);
  const bool takes_tab = first && IsChild(PageWindow(), first) && IsWindowEnabled(first) &&
                         (GetWindowLongW(first, GWL_STYLE) & WS_TABSTOP);
  if (takes_tab) {
    CWindowRef(first).Focus();
  } else {
    PageWindow().Focus();
  }
  return takes_tab;
}

SIZE CWindowPage::MinimumSize() const {
  SIZE minimum = {};
  for (const CWindowRef child : Children()) {
    // A hidden child is the page of a tab not selected, which the strip holds.
    if (!child.IsShown()) continue;
    const SIZE needs = Ui_MinimumSize(child);
    minimum = {std::max(minimum.cx, needs.cx), std::max(minimum.cy, needs.cy)};
  }
  return minimum;
}

MessageResult CWindowPage::OnMessage(const WindowMessage& message) {
  if (message.id == WM_GETMINMAXINFO) {
    const SIZE minimum = MinimumSize();
    message.Record<MINMAXINFO>().ptMinTrackSize = {minimum.cx, minimum.cy};
    return 0;
  }
  return CControl::OnMessage(message);
}

bool CWindowPage::CreatePageWindow(HWND parent) {
  return CreateWith({.parent = parent,
                     .bounds = CWindowRef(parent).ClientRect(),
                     .style = kHiddenChildStyle,
                     .ex_style = WS_EX_CONTROLPARENT});
}
