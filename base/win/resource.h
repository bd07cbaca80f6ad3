#pragma once

#include "base/types.h"

// A text of the program's string table; empty when there is none.
WString Str_LoadString(uint32_t id);
