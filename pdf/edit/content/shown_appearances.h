#pragma once

#include <vector>

#include "pdf/objects/model/matrix.h"

class COptionalContent;

// An annotation's appearance as a viewer draws it over its page.
struct ShownAppearance {
  CPdfIndirectObject* form = nullptr;  // a stream of content, which may not name itself a form
  // From the space of the form, before its own matrix, to the page's own space.
  CPdfMatrix matrix;
};

// The appearances of the page's annotations that a viewer shows, in the order of the page's list:
// of each annotation that is not hidden, nor of optional content turned off, nor wholly beside the
// page, the normal appearance, or the one of the state it is in, fitted into its rectangle.
std::vector<ShownAppearance> Edt_ShownAppearances(CPdfDictionary& page,
                                                  const COptionalContent& optional_content);
