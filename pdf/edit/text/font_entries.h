#pragma once

#include <functional>

#include "pdf/fonts/codes/code_space.h"
#include "pdf/objects/model/array.h"

// Readers of font entries, for both text extraction and font merging. They go on behind a fault,
// and then return kErrEditFont.

using ToUnicodeCallback = std::function<void(uint32_t code, size_t code_length, WStringView text)>;

// Reports the mappings of a ToUnicode stream. A code of more than four bytes and a range of more
// than 65536 codes are faults. Of a stream that decodes in part, or whose map ends within a
// section, what was read is reported and a warning returned.
ErrCode Edt_ReadToUnicode(CPdfIndirectObject* stream, const ToUnicodeCallback& report);

using CidCallback = std::function<void(uint32_t code, size_t code_length, uint32_t cid)>;

// Adds the code space of a composite font's Encoding, a predefined CMap's name or an embedded CMap
// with the CMaps that it uses, to `space`, and reports the CIDs that the embedded ones give codes.
// `vertical` tells whether the text is written top to bottom (a WMode of 1, or a predefined "-V"
// map). `predefined` is the name of the predefined CMap that the Encoding is or that the embedded
// ones use first, empty for none. The space is left empty when the code lengths cannot be known; a
// stream's failure to decode, or its warning, is returned.
ErrCode Edt_ReadCMap(const CPdfObject& encoding, CCodeSpace* space, const CidCallback& report,
                     bool* vertical, std::string* predefined);

// Reports the widths of a CID font's W array, or with 3 values a CID the vertical advances of its
// W2 array, each followed there by the glyph's position vector.
ErrCode Edt_ReadCidWidths(const CPdfArray& groups,
                          const std::function<void(uint16_t cid, double width)>& report,
                          size_t values_per_cid = 1);
