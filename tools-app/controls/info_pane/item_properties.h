#pragma once

#include <string>

#include "base/win/windows.h"
#include "tools-app/model/items/item_node.h"

struct PagePreview;

struct PropertyRow {
  std::wstring name;  // English
  std::wstring value;
  COLORREF color = CLR_INVALID;  // of the value
};

// What the information pane tells of an item.
struct ItemProperties {
  // `page` is the shown page of an image file, or null. Empty for an item without a file.
  static ItemProperties Of(CItemNode* item, const PagePreview* page);

  std::wstring title;  // English
  std::vector<PropertyRow> common;
  std::vector<PropertyRow> specific;  // without them, the common rows have no header
};

// A page of a document stands for that document, and a file entry for what it holds.
CItemNode* Ui_GetDescribedItem(CItemNode* item);
