#pragma once

#include "imaging/coders/jbig2/segments/jbig2_budget.h"
#include "imaging/coders/jbig2/segments/jbig2_referred.h"

// Decodes a symbol dictionary segment (T.88 6.5 and 7.4.2).
ErrCode Jbig2_DecodeSymbolDictionary(CByteReader& reader, const Jbig2Referred& referred,
                                     CJbig2Budget& budget, CJbig2SymbolDictionary* dictionary);
