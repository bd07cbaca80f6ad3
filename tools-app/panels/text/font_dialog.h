#pragma once

#include "tools-app/model/records/text_settings.h"

// The "Font" dialog. The records change only when it ends with OK, which is the result.
bool Ui_RunFontDialog(TextStyleValues* style, CFontSpec* font);
