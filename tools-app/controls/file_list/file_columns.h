#pragma once

#include "tools-app/model/items/file_item_list.h"

// The shown columns of a file list are a set of these, which the settings store.
enum FileColumnFlags : uint32_t {
  kColumnTitle = 0x1,
  kColumnExtension = 0x2,
  kColumnLocation = 0x4,
  kColumnSize = 0x8,
  kColumnAttributes = 0x10,
  kColumnCreated = 0x20,
  kColumnModified = 0x40,
  kColumnAccessed = 0x80,
  kColumnPageRanges = 0x100,
  kColumnAnyDate = kColumnCreated | kColumnModified | kColumnAccessed,
};

struct FileColumn {
  FileColumnFlags flag;
  const WChar* title;  // English
  int width;
  FileSortFlags sort;  // 0 for a column that does not sort
};

// In the header's order: always the title, and at most one date.
std::vector<FileColumn> Ui_ListFileColumns(uint32_t shown);
// Showing one date hides the others.
uint32_t Ui_ToggleFileColumn(uint32_t shown, FileColumnFlags column);
// Empty for the page ranges.
WString Ui_FormatFileColumn(const CPathInfo& file, FileColumnFlags column);
