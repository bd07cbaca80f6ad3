#include "tools-app/model/text/output_name.h"

#include <algorithm>

#include "base/text/format.h"
#include "tools-app/model/text/name_macros.h"

namespace {

constexpr WStringView kReservedInName = W("\"*:<>?|");

constexpr WStringView kMacroInFolderMessage =
    W("'%s' in %s stands in the folder, where no macro is expanded: macros go in the file name.");
constexpr WStringView kUnknownMacroMessage =
    W("'%s' in %s is not a name macro of %s, which takes %s.");
constexpr WStringView kReservedMessage = W("'%s' in %s is a character that no file name holds.");

bool IsSeparator(WChar c) { return c == '\\' || c == '/'; }

}  // namespace

size_t Tool_OutputNameOffset(WStringView path) {
  size_t offset = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  int depth = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    depth = std::max(depth + (path[i] == '<') - (path[i] == '>'), 0);
    if (depth == 0 && IsSeparator(path[i])) offset = i + 1;
  }
  return offset;
}

std::vector<OutputNameFault> Tool_FindOutputNameFaults(WStringView path, uint32_t allowed) {
  std::vector<OutputNameFault> faults;
  const size_t name_offset = Tool_OutputNameOffset(path);
  const WStringView folder = path.substr(0, name_offset);
  const WStringView name = path.substr(name_offset);
  for (size_t open = folder.find('<'); open != folder.npos; open = folder.find('<', open + 1)) {
    const size_t close = path.find('>', open);
    faults.push_back({OutputNameFault::Kind::kMacroInFolder,
                      WString(path.substr(open, close == path.npos ? close : close - open + 1))});
    if (close == path.npos || close >= name_offset) break;
    open = close;
  }
  for (WString& macro : Tool_FindUnknownMacros(name, allowed))
    faults.push_back({OutputNameFault::Kind::kUnknownMacro, std::move(macro)});
  int depth = 0;
  for (const WChar c : name) {
    const bool in_macro = depth > 0 || c == '<';
    depth = std::max(depth + (c == '<') - (c == '>'), 0);
    if (in_macro || (c >= 0x20 && kReservedInName.find(c) == kReservedInName.npos)) continue;
    const WString part(1, c);
    const bool told = std::ranges::any_of(faults, [&](const OutputNameFault& fault) {
      return fault.kind == OutputNameFault::Kind::kReservedCharacter && fault.part == part;
    });
    if (!told) faults.push_back({OutputNameFault::Kind::kReservedCharacter, part});
  }
  return faults;
}

WString Tool_DescribeOutputNameFault(const OutputNameFault& fault, WStringView where,
                                     WStringView tool, uint32_t allowed) {
  switch (fault.kind) {
    case OutputNameFault::Kind::kMacroInFolder:
      return Str_Format(kMacroInFolderMessage, fault.part, where);
    case OutputNameFault::Kind::kUnknownMacro: {
      WString known;
      for (const NameMacroInfo& macro : Tool_ListMacros(allowed))
        known += (known.empty() ? W("") : W(", ")) + App_GetMacroTag(macro.id);
      return Str_Format(kUnknownMacroMessage, fault.part, where, tool, known);
    }
    case OutputNameFault::Kind::kReservedCharacter:
      break;
  }
  return Str_Format(kReservedMessage, fault.part, where);
}
