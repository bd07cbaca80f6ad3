#pragma once

#include "base/types.h"

// The list of watched folders is an ANSI text file with one folder a line.

// Each folder once, ending with a backslash. A missing file is created.
std::vector<WString> Conv_LoadWatchedFolders(WStringView list_file);
void Conv_SaveWatchedFolders(WStringView list_file, std::span<const WString> folders);
