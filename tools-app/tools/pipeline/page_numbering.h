#pragma once

#include "tools-app/model/items/document_item.h"
#include "tools-app/model/records/numbering_settings.h"

// Hangs the numbers, and their erasers, on the target's pages until its next purge. False when no
// page got anything.
bool Tool_PlacePageNumbers(CDocumentItem& target, const CNumberingSettings& numbering);
// kErrAppNoPageToNumber when the numbering takes page ranges and none of them lies in the target,
// which would be written without a number in silence.
ErrCode Tool_CheckNumberedPages(CDocumentItem& target, const CNumberingSettings& numbering);
// The ranges of pages to be numbered that lie wholly past the last page of the target, as the
// ranges text gives them ("9", "12-14", "5-"); empty when there are none.
WString Tool_FindNumberedPagesPastEnd(CDocumentItem& target, const CNumberingSettings& numbering);
