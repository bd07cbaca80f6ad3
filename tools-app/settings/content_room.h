#pragma once

#include <functional>
#include <span>

#include "tools-app/settings/settings_tree.h"

// Why settings are at fault together: they leave no room for the content, or are at fault on
// their own.
enum class RoomFault { kNoRoom, kUpsideDown, kIndentTooWide };

// Told of settings at fault together, by their keys, and why; returns whether it refused them, so
// that the checks after it read them as refused.
using RoomRefusal = std::function<bool(std::span<const WStringView> keys, RoomFault fault)>;

// What settings at fault on their own take, as "It takes ...", for the message that refuses them;
// empty for those that leave no room, which the tool's sentence names.
WString Set_DescribeRoomFault(RoomFault fault);

// The one rule by which settings leave room for the content, whichever way they come: a page box
// or a crop box upside down or without room on its own, margins that meet (they are at fault, or
// else the box), columns or pictures side by side or one above the other whose spaces take all that
// the margins leave, and a paragraph's indent as wide as a column. A setting that the tool does not
// have is not checked.
void Set_CheckContentRoom(const CSettingsTree& settings, const RoomRefusal& refuse);
