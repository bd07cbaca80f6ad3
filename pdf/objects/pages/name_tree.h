#pragma once

#include <functional>

#include "pdf/objects/model.h"

// Gets the document's own value, which it may change.
using PdfNameCallback = std::function<void(std::string_view name, CPdfObject& value)>;

// Reports the entries below a node in order or, with a key, only the first of that name.
ErrCode Pdf_CollectNameTree(const CPdfDictionary& root, std::optional<std::string_view> key,
                            const PdfNameCallback& callback);

// Reports the entries of a category's name tree; for "Dests" then those of the catalogue's Dests.
ErrCode Pdf_VisitNames(CPdfDocument& document, std::string_view category,
                       const PdfNameCallback& callback);
