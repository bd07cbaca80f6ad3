#pragma once

#include "pdf/fonts/font_program.h"

ErrCode Font_WriteToUnicodeCMap(CFontOutput& output, FontForm form, const FontCodes& codes,
                                int* object_number);
// Six capitals and "+", the same for the same subset.
std::string Font_MakeSubsetTag(const FontInfo& info, const FontUsage& usage);
