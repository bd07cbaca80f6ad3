#pragma once

#include <string_view>

// The title of the main window, which every message box of the program bears too.
inline constexpr std::wstring_view kProgramTitle = L"BRenna2PDF";
