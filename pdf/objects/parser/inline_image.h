#pragma once

#include <functional>
#include <optional>

#include "pdf/objects/model/array.h"

// The number of components of the colour space that the resources of a content stream give the
// name; nothing for a name that they do not hold or a space that cannot be read.
using PdfNamedSpaceComponents = std::function<std::optional<size_t>(std::string_view name)>;

// How many bytes of `data` the inline image whose dictionary entries are `entries` (keys and
// values in turn, as they stand between "BI" and "ID") takes, where its dictionary tells: samples
// that no filter codes, or data whose first filter marks its own end (ASCIIHex, ASCII85, LZW,
// RunLength, Flate, DCT, and CCITT fax with its end of block or its rows). A colour space named in
// the resources is counted by `named`, where given. Nothing where that is not known or the data is
// shorter.
std::optional<size_t> Pdf_InlineImageDataLength(const CPdfArray& entries, std::string_view data,
                                                const PdfNamedSpaceComponents& named = {});
