#pragma once

#include "base/types.h"

// Names what a process leaves behind, so that a later one can tell what belongs to a process that
// no longer runs: its id and its start time, as "<id>-<start>".
WString File_ProcessTag();
// Whether the tag names a process that has ended. An id that the system gave again belongs to a
// process of another start time. Unsure answers, and tags of another form, say no.
bool File_IsProcessGone(WStringView tag);
