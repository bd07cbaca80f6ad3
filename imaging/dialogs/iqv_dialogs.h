#pragma once

// The open and save dialogs for image files. Each keeps its state under `registry_key` of the
// current user, unless that is empty.

#include "base/win/windows.h"
#include "imaging/core/iqv_types.h"

struct ImgOpenDialog {
  WString folder;
  bool multiple = false;
  WString registry_key;
};

// Shows a preview of the selected file. Returns full paths; none when the user cancels.
std::vector<WString> IQV_RunOpenDialog(HWND owner, const ImgOpenDialog& request);

struct ImgSaveDialog {
  // Its properties give the first format and options, and receive those chosen.
  CImagePage* page = nullptr;
  WString folder;
  WString file_name;
  // Offers only the formats that hold several pages.
  bool multi_page = false;
  WString registry_key;
};

// Returns the path, with an extension of the chosen format; empty when the user cancels. It neither
// writes the file nor asks about replacing one.
WString IQV_RunSaveDialog(HWND owner, const ImgSaveDialog& request);
