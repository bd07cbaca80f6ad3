#pragma once

#include <gtest/gtest.h>

#include <map>

#include "tools-app/panels/option_panel.h"

// A tool's settings, a window to put panels in, and what a user does to their controls.
class PanelTest : public testing::Test {
 protected:
  PanelTest() {
    InitCommonControls();
    for (const wchar_t* group : {L"General", L"Document", L"Conversion", L"Extraction", L"Send"}) {
      settings_.Register(group);
    }
    host_.CreateWith({.bounds = {0, 0, 800, 600}, .style = WS_POPUP});
  }

  void Open(COptionPanel& panel) {
    ASSERT_TRUE(panel.CreateModeless(host_));
    panel.Load();
  }

  static void Click(CWindowRef panel, int id) { panel.Item(id).Send(BM_CLICK); }
  static void Type(CWindowRef panel, int id, std::wstring_view text) {
    panel.Item(id).SetText(text);
  }
  static void Choose(CWindowRef panel, int id, std::wstring_view text) {
    const CComboBox list(panel.Item(id));
    ASSERT_TRUE(list.SelectText(text));
    panel.Send(WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), list.Handle());
  }

  // Every setting's value, by its key.
  std::map<WString, WString> Snapshot() {
    std::map<WString, WString> values;
    for (const CSettingsEntry* entry : settings_.FindGroup({})) {
      values[WString(entry->Key())] =
          Str_Format(L"%d %.17g %s %d", entry->GetInt(), entry->GetReal(), entry->GetText(),
                     entry->GetBinary().size());
    }
    return values;
  }

  CSettingsTree settings_;
  CWindow host_;
};
