#pragma once

#include <map>

#include "base/types.h"

// From codes of any length to UTF-16 text, in the order of the codes' bytes.
using CCodeTree = std::map<std::string, WString, std::less<>>;

// The text of a ToUnicode stream. Its code space has the lengths that are in use.
std::string Font_FormatToUnicode(const CCodeTree& tree, std::string_view registry,
                                 std::string_view name);
