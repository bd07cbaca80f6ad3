#pragma once

#include <vector>

#include "base/types.h"

// What a destination as typed holds that no file can be written by.
struct OutputNameFault {
  enum class Kind {
    // A folder is taken as it is written, and Windows makes none whose name holds "<".
    kMacroInFolder,
    // A "<...>" that names no macro of the tool, or a "<" that is never closed.
    kUnknownMacro,
    // A character of the file name, outside its macros, that no file name holds.
    kReservedCharacter,
  };
  Kind kind;
  WString part;
};

// Where the name of a destination begins, after its folder part: the last "\" or "/" outside
// "<...>", or a leading drive ("C:"). See App_WithBackslashes.
size_t Tool_OutputNameOffset(WStringView path);
// In the order in which they stand.
std::vector<OutputNameFault> Tool_FindOutputNameFaults(WStringView path, uint32_t allowed);
// One sentence; `where` names the text as the user gave it, as "/o:x<Foo>", and `tool` the tool.
// An unknown macro is told with the macros that `allowed` admits.
WString Tool_DescribeOutputNameFault(const OutputNameFault& fault, WStringView where,
                                     WStringView tool, uint32_t allowed);
