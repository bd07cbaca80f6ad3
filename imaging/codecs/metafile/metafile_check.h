#pragma once

#include "base/error.h"
#include "base/types.h"

// The system's metafile player trusts every size, count, offset and object index that a file
// holds, so no record reaches it before it is held here against its own size, its fields and the
// file. Each returns kOk for a whole file; a warning for one cut short, with `playable` holding
// the whole records before the cut and an end; a failure that names the first record that could
// not be played safely, with `playable` left empty.
ErrCode Metafile_CheckEmf(ByteSpan file, Bytes* playable);
// `records` starts with the header of nine words, behind any placeable header. The enhanced
// metafile that a file may carry in its comments takes the place of its own records for the
// system: it is checked as one, and `embedded` then holds it to be played instead.
ErrCode Metafile_CheckWmf(ByteSpan records, Bytes* playable, Bytes* embedded);

// Whether a device-independent bitmap's header, colour table and rows lie in the bytes given for
// them; `rows` counts the rows that the record draws, 0 for all. Null when they do, else why not.
const char* Metafile_CheckDib(ByteSpan info, size_t bits_size, uint32_t usage, uint32_t rows = 0);
// The bytes of a packed bitmap's header and colours, 0 when they do not fit `dib`.
size_t Metafile_DibInfoSize(ByteSpan dib, uint32_t usage);
