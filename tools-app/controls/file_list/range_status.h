#pragma once

// What a list says of the pages of its files. For the window thread, with the list's lock held.

#include "tools-app/controls/file_list/file_content.h"
#include "tools-app/model/items/document_item.h"
#include "tools-app/model/items/input_file_item.h"

// "All Pages (12 total)" or "1-3, 5 (4 of 12)".
std::wstring Ui_FormatRangeStatus(const CPageRangeList& ranges);
// Whether the item's file has been read, so that its pages can be chosen.
bool Ui_HasKnownPages(CItemNode* item);

// Learns the pages of an image file without keeping it open.
void Ui_ReadImageFile(CInputFileItem& file);
// Reads a document's information, asking for its password when it needs one. Does nothing and
// returns false while the question for another one is open.
bool Ui_ReadDocument(CDocumentItem& document);
// Reads the item's file when that has not been tried, and stores the status as the text of its page
// ranges. False when that has to wait.
bool Ui_ComputeRangeStatus(CItemNode* item, FileContent content);
