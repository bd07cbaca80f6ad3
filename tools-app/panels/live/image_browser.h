#pragma once

#include "tools-app/controls/prompts/image_chooser.h"
#include "ui/window_ref.h"

// Serves the "Browse..." button of a field that names an image file.
inline void Ui_BrowseForImage(CWindowRef field) {
  if (const auto path = App_BrowseImageFile(field.Text(), field.TopLevel())) field.SetText(*path);
}
