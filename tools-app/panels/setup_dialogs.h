#pragma once

class CSettingsTree;

// The modal dialogs behind the panels' "Setup..." buttons. Each stores into the tool's settings,
// or into the application's where the tool uses those, and returns whether anything changed.
bool Ui_RunSignatureSetup(CSettingsTree& settings);
bool Ui_RunWatermarksSetup(CSettingsTree& settings);
bool Ui_RunNumberingSetup(CSettingsTree& settings);
