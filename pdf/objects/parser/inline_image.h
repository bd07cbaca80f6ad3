#pragma once

#include <optional>

#include "pdf/objects/model/array.h"

// How many bytes of `data` the inline image whose dictionary entries are `entries` (keys and
// values in turn, as they stand between "BI" and "ID") takes, where its dictionary tells: samples
// that no filter codes, or data whose first filter marks its own end (ASCIIHex, ASCII85,
// RunLength, Flate, DCT). Nothing where that is not known or the data is shorter.
std::optional<size_t> Pdf_InlineImageDataLength(const CPdfArray& entries, std::string_view data);
