#include "base/text/path.h"

#include <algorithm>

#include "base/text/string_util.h"

namespace {

WString Normalise(WStringView path) {
  WString result = path.starts_with(W("\\\\")) ? W("\\") : W("");
  bool after_separator = false;
  for (const WChar c : path) {
    const bool is_separator = Path_IsSeparator(c);
    if (!is_separator || !after_separator) result += is_separator ? WChar('\\') : c;
    after_separator = is_separator;
  }
  return result;
}

constexpr WStringView kDevices[] = {W("CON"), W("PRN"), W("AUX"), W("NUL")};
constexpr WStringView kNumberedDevices[] = {W("COM"), W("LPT")};

bool EqualsFolded(WStringView text, WStringView folded) {
  return text.size() == folded.size() && Path_FoldCase(text) == folded;
}

}  // namespace

size_t Path_DeviceNameLength(WStringView file_name) {
  // The system reads the name up to a dot or a colon, so "nul:" and "aux:.ini" are devices too.
  const size_t length = std::min(file_name.find_first_of(W(".:")), file_name.size());
  WStringView stem = file_name.substr(0, length);
  while (!stem.empty() && stem.back() == ' ') stem.remove_suffix(1);
  for (const WStringView device : kDevices) {
    if (EqualsFolded(stem, device)) return length;
  }
  // The console's own input and output, which hold no file either.
  for (const WStringView device : {W("CONIN$"), W("CONOUT$")}) {
    if (EqualsFolded(stem, device)) return length;
  }
  // The system reserves the superscript digits one to three there as it does the digits.
  const bool numbered = stem.size() == 4 && ((stem[3] >= '0' && stem[3] <= '9') ||
                                             stem[3] == 0xB9 || stem[3] == 0xB2 || stem[3] == 0xB3);
  if (!numbered) return 0;
  for (const WStringView device : kNumberedDevices) {
    if (EqualsFolded(stem.substr(0, 3), device)) return length;
  }
  return 0;
}

WString Path_FoldCase(WStringView name) {
  // Most names are ASCII, which folds without asking the system.
  if (std::ranges::any_of(name, [](WChar c) { return c >= 0x80; })) return Str_ToUpper(name);
  WString folded(name);
  for (WChar& c : folded) {
    if (c >= 'a' && c <= 'z') c = WChar(c - ('a' - 'A'));
  }
  return folded;
}

WStringView Path_Folder(WStringView path) {
  return path.substr(0, path.find_last_of(W("\\/")) + 1);
}

WStringView Path_FileName(WStringView path) { return path.substr(Path_Folder(path).size()); }

WStringView Path_Stem(WStringView path) {
  const WStringView name = Path_FileName(path);
  const size_t dot = name.rfind('.');
  return dot == 0 ? name : name.substr(0, dot);
}

WString Path_Join(WStringView folder, WStringView name) {
  WString path(folder);
  if (!path.empty() && !Path_IsSeparator(path.back())) path += kPathSeparator;
  return path.append(name);
}

WString Str_FileExtension(WStringView path) {
  const WStringView name = Path_FileName(path);
  const size_t stop = name.find_last_of(W(".>"));
  if (stop == WStringView::npos || stop == 0 || name[stop] != '.') return {};
  return WString(name.substr(stop + 1));
}

WString Str_PathPart(WStringView path, PathPart part) {
  if (path.size() < 2) return WString(path);
  if (part == PathPart::kNormalised) return Normalise(path);
  while (!path.empty() && Path_IsSeparator(path.back())) path.remove_suffix(1);
  return part == PathPart::kFileName ? WString(Path_FileName(path)) : Normalise(Path_Folder(path));
}
