#pragma once

#include <map>

#include "base/types.h"

// From codes of any length to UTF-16 text, in the order of the codes' bytes.
using CCodeTree = std::map<std::string, WString, std::less<>>;

struct CMapIdentity {
  std::string_view registry = "Adobe";
  std::string_view ordering = "UCS";
  std::string_view name = "Adobe-Identity-UCS";
};

// The text of a ToUnicode stream. Its code space has the lengths that are in use.
std::string Font_FormatToUnicode(const CCodeTree& tree, const CMapIdentity& identity = {});
// The lowest `length` bytes of a number, as a code.
std::string Font_MakeCode(uint32_t value, size_t length);
