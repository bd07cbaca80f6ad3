#pragma once

#include "pdf/writer/canvas/canvas.h"

// See PDFW_DrawTextInRect. After drawing, the canvas keeps the font, spacing and scaling used.
ErrCode Cnv_DrawTextInRect(CPdfCanvas& canvas, const PdfwRect& rect, WStringView text, size_t start,
                           uint32_t text_flags, TextBoxRecord* record);
