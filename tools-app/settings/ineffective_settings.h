#pragma once

#include <optional>

#include "tools-app/settings/settings_tree.h"

// Why the setting, as the tool's settings stand, changes nothing in what the tool does: " on
// TOOL" or " while SETTING is VALUE". Nothing when it has an effect.
std::optional<WString> Set_WhyIneffective(WStringView tool, const CSettingsTree& settings,
                                          WStringView setting);
