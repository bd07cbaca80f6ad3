#pragma once

#include <vector>

#include "base/types.h"

// Splits a list of texts as Windows gives it: each followed by a NUL, and one more NUL at the end.
// Stops at the first empty text.
std::vector<WString> Str_SplitMultiString(WStringView list);
