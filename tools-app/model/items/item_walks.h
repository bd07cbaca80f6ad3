#pragma once

// From an item to what belongs to it. Null gives null, as does an item that has no such thing.

#include "tools-app/model/items/item_node.h"

class CInputFileItem;
class CPageRangeList;

CPathInfo* Ui_GetItemFileRecord(CItemNode* item);
CPageRangeList* Ui_GetItemPageRanges(CItemNode* item);

// The item itself, or the child of a file entry, which `create` makes when there is none yet,
// with its file's size and times unless `query` is false, as for a caller that reads them itself.
CInputFileItem* Ui_GetInputFileItem(CItemNode* item, bool create);
CDocumentItem* Ui_GetDocumentItem(CItemNode* item, bool create, bool query = true);

// A copy of a page, or a new target with the options and copies of the pages of a document.
ItemPtr Ui_CloneItemTree(CItemNode* item);
