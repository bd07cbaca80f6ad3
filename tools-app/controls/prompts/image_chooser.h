#pragma once

#include <optional>
#include <string>

#include "base/win/windows.h"

// Lets the user pick one image, starting in the folder of `current_path` or in the documents
// folder.
std::optional<std::wstring> App_BrowseImageFile(std::wstring_view current_path, HWND owner);

// Where the image dialogs keep their state.
std::wstring App_GetOpenDialogKey();
std::wstring App_GetSaveDialogKey();
