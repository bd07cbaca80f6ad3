#include "tools-app/pages/options/panel_tabs_page.h"

void CPanelTabsPage::OnCreate() {
  strip_.CreateChild(window_, ClientRect());
  for (const Tab& tab : tabs_) {
    tab.panel->CreateModeless(window_);
    strip_.AddTab(*tab.panel, tab.caption);
  }
}

void CPanelTabsPage::SaveLoadedPanel() {
  COptionPanel* panel = std::exchange(loaded_, nullptr);
  if (panel && panel->Save()) Tool().MarkState(change_);
}

PageLeave CPanelTabsPage::OnLeaveForward() {
  if (loaded_ && loaded_->Save()) Tool().MarkState(change_);
  for (size_t index = 0; index < tabs_.size(); ++index) {
    COptionPanel& panel = *tabs_[index].panel;
    panel.SetSourceProtectionKept(Tool().KeepsSourceProtection());
    if (panel.IsComplete()) continue;
    strip_.SelectTab(static_cast<int>(index));
    if (loaded_ != &panel) LoadPanel(index);
    panel.ShowMissing();
    return PageLeave::kStayAndFail;
  }
  return PageLeave::kGoOn;
}

void CPanelTabsPage::LoadPanel(size_t index) {
  SaveLoadedPanel();
  loaded_ = tabs_[index].panel.get();
  loaded_->Load();
}

MessageResult CPanelTabsPage::OnNotify(NMHDR& header) {
  const UiNotify* change = UiNotify::Match(header, kTabSelectionChanged);
  if (change && change->first) LoadPanel(static_cast<size_t>(change->second));
  return kUnhandled;
}

// Every entry loads anew, since opening another document replaces the settings.
void CPanelTabsPage::OnState(PageState state) {
  if (state == PageState::kLeft) return SaveLoadedPanel();
  strip_.SelectTab(0);
  if (!loaded_) LoadPanel(0);
}

void CPanelTabsPage::Retranslate() {
  strip_.Retranslate();
  for (const Tab& tab : tabs_) tab.panel->Retranslate();
}
