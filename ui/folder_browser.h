#pragma once

#include <optional>
#include <string>

#include "base/win/windows.h"

// The system's folder dialog, translated. The folder comes with its backslash; none on Cancel.
std::optional<std::wstring> Ui_BrowseForFolder(HWND owner, const std::wstring& start_folder,
                                               const std::wstring& title);
