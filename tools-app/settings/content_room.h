#pragma once

#include <functional>
#include <span>

#include "tools-app/settings/settings_tree.h"

// Told of settings at fault together, by their keys, and whether they leave no room for the
// content or are at fault on their own; returns whether it refused them, so that the checks after
// it read them as refused.
using RoomRefusal = std::function<bool(std::span<const WStringView> keys, bool leaves_no_room)>;

// The one rule by which settings leave room for the content, whichever way they come: a page box
// upside down or without room on its own, margins that meet (they are at fault, or else the box),
// columns or pictures side by side or one above the other whose spaces take all that the margins
// leave, and a paragraph's indent as wide as a column. A setting that the tool does not have is
// not checked.
void Set_CheckContentRoom(const CSettingsTree& settings, const RoomRefusal& refuse);
