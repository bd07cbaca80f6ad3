#pragma once

#include "tools-app/model/records/text_settings.h"

// Each changes its part of the record only when it ends with OK, which is the result.

// Alignment, indent and spacing of the text.
bool Ui_RunParagraphDialog(CTextFormatSettings* format);
// The line or label between two files.
bool Ui_RunSeparatorDialog(CTextFormatSettings* format);
