#pragma once

#include "base/types.h"

// Paths as text; both "\" and "/" separate. Nothing here touches the file system.

#ifdef _WIN32
inline constexpr WChar kPathSeparator = '\\';
#else
inline constexpr WChar kPathSeparator = '/';
#endif

constexpr bool Path_IsSeparator(WChar c) { return c == '\\' || c == '/'; }

// What follows the last separator, and what precedes that (with the separator).
WStringView Path_FileName(WStringView path);
WStringView Path_Folder(WStringView path);
// The file name without its dot and extension.
WStringView Path_Stem(WStringView path);
// With one separator between the two; an empty folder gives the name.
WString Path_Join(WStringView folder, WStringView name);

// A name that the system takes for a device whatever follows its first dot or colon ("nul.pdf",
// "aux.2024.pdf", "COM1 .txt", "nul:"): the length of that device's part, blanks included; else 0.
size_t Path_DeviceNameLength(WStringView file_name);

// The one case fold of names, as the file system compares them: each letter as its capital,
// beyond ASCII too.
WString Path_FoldCase(WStringView name);

// The text after the last dot of the file name; empty when that dot starts the name.
WString Str_FileExtension(WStringView path);

enum class PathPart {
  kFileName = 2,          // the last name, ignoring trailing separators
  kNormalised = 4,        // runs of separators become one backslash; a UNC pair stays
  kNormalisedFolder = 5,  // the folder of the last name, normalised, with its backslash
};

// A path of fewer than two characters comes back unchanged.
WString Str_PathPart(WStringView path, PathPart part);
