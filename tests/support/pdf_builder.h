#pragma once

#include <string>
#include <vector>

#include "base/types.h"

// The text of a stream object; Length is added to the entries.
std::string StreamObject(std::string_view entries, ByteSpan data);
std::string StreamObject(std::string_view entries, std::string_view data);

// A file with a classic table whose objects are numbered from 1; the first is the catalogue. An
// empty text leaves its number free.
std::string BuildPdf(const std::vector<std::string>& objects,
                     std::string_view trailer_entries = "");

// Objects 1 to 3 are the catalogue, the page tree and one page with these further entries.
std::string BuildOnePagePdf(std::string_view page_entries, const std::vector<std::string>& more,
                            std::string_view trailer_entries = "");
