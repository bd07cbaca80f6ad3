#pragma once

#include "pdf/objects/model/dictionary.h"

// Each of these lets the entries of `second` into `merged`, and answers false when the two
// disagree; `merged` is then of no use. Names, the font file, FontDescriptor and ToUnicode stay as
// they are in `merged`.

bool Edt_MergeDescriptors(CPdfDictionary* merged, const CPdfDictionary& second);
bool Edt_MergeSimpleFonts(CPdfDictionary* merged, const CPdfDictionary& second);
// DescendantFonts stays too.
bool Edt_MergeType0Fonts(CPdfDictionary* merged, const CPdfDictionary& second);
bool Edt_MergeCidFonts(CPdfDictionary* merged, const CPdfDictionary& second);
