#pragma once

#include <functional>

#include "pdf/objects/model/array.h"

// Readers of font entries, for both text extraction and font merging. They go on behind a fault,
// and then return kErrEditFont.

using ToUnicodeCallback = std::function<void(uint32_t code, size_t code_length, WStringView text)>;

// Reports the mappings of a ToUnicode stream. A code of more than four bytes and a range of more
// than 65536 codes are faults.
ErrCode Edt_ReadToUnicode(CPdfIndirectObject* stream, const ToUnicodeCallback& report);

// Reports the widths of a CID font's W array.
ErrCode Edt_ReadCidWidths(const CPdfArray& groups,
                          const std::function<void(uint16_t cid, double width)>& report);
