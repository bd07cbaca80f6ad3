#pragma once

#include <mutex>

#include "tools-app/model/items/item_array.h"
#include "tools-app/model/items/mapped_file_node.h"

// One column, and the direction. Stored in the settings.
enum FileSortFlags : uint32_t {
  kSortByTitle = 0x1,
  kSortByExtension = 0x2,
  kSortByFolder = 0x4,
  kSortByPath = 0x8,
  kSortBySize = 0x10,
  kSortByCreationTime = 0x20,
  kSortByAccessTime = 0x40,
  kSortByWriteTime = 0x80,
  kSortByAttributes = 0x100,
  kSortDescending = 0x80000000,
};

// A list of files with its sort order.
class CFileItemList : public CItemArray {
 public:
  // Appends, whatever the order and even a second time. Null for an empty path.
  CMappedFileNode* AddPath(WStringView path, bool query);
  int InsertSorted(ItemPtr item);

  uint32_t GetSortFlags() const { return sort_flags_; }
  void SetSortFlags(uint32_t set, uint32_t clear) { sort_flags_ = set | (sort_flags_ & ~clear); }
  // Sorts ascending by a new column, and turns the direction of the current one. Equal items keep
  // their order. False for fewer than two items.
  bool SortBy(FileSortFlags column);

  void ClearMarks();

 private:
  bool ComesBefore(const ItemPtr& first, const ItemPtr& second) const;

  uint32_t sort_flags_ = 0;
};

// A file list that several threads use:  const auto lock = list.Lock();
class CGuardedItemArray final : public CFileItemList {
 public:
  [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(mutex_); }

 private:
  std::recursive_mutex mutex_;
};

// The inputs that all tools share, and the files that the last run wrote.
CGuardedItemArray& App_GetFileList();
CGuardedItemArray& App_GetSecondFileList();
