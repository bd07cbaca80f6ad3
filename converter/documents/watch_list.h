#pragma once

#include "base/types.h"

// The list of watched folders is an ANSI text file with one folder a line.

// Each folder once, ending with a backslash. A missing file is created. Where the file's reading
// was a guess, or a line held bytes that do not decode, `doubt` says so in a sentence.
std::vector<WString> Conv_LoadWatchedFolders(WStringView list_file, WString* doubt = nullptr);
void Conv_SaveWatchedFolders(WStringView list_file, std::span<const WString> folders);
