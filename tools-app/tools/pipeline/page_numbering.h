#pragma once

#include "tools-app/model/items/document_item.h"
#include "tools-app/model/records/numbering_settings.h"

// Hangs the numbers, and their erasers, on the target's pages until its next purge. False when no
// page got anything.
bool Tool_PlacePageNumbers(CDocumentItem& target, const CNumberingSettings& numbering);
// The warning for a target that the numbering's page ranges leave without a number, which would
// otherwise be written so in silence: kWarnAppNoRangesToNumber when the ranges are empty,
// kWarnAppNoPageToNumber when none of them lies in the target; kOk otherwise.
ErrCode Tool_CheckNumberedPages(CDocumentItem& target, const CNumberingSettings& numbering);
// The pages to be numbered that lie past the last page of the target, as the ranges text gives
// them ("9", "12-14", "5-"), a range that begins in the target from the page after its last
// ("3-9" on 5 pages gives "6-9"); empty when there are none.
WString Tool_FindNumberedPagesPastEnd(CDocumentItem& target, const CNumberingSettings& numbering);
