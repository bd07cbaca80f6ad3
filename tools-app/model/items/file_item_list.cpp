#include "tools-app/model/items/file_item_list.h"

#include <algorithm>
#include <compare>

#include "base/win/windows.h"
#include "tools-app/model/items/item_walks.h"

namespace {

// Of several bits in stored flags the first of these counts.
constexpr FileSortFlags kColumns[] = {kSortByTitle,        kSortByExtension,  kSortByFolder,
                                      kSortByPath,         kSortBySize,       kSortByAttributes,
                                      kSortByCreationTime, kSortByAccessTime, kSortByWriteTime};

std::weak_ordering CompareTexts(WStringView first, WStringView second) {
  const int length = static_cast<int>(std::min(first.size(), second.size()));
  const int result = length == 0 ? CSTR_EQUAL
                                 : CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE,
                                                  first.data(), length, second.data(), length);
  return result == CSTR_EQUAL ? first.size() <=> second.size() : result <=> CSTR_EQUAL;
}

std::weak_ordering CompareBy(FileSortFlags column, const CPathInfo& first,
                             const CPathInfo& second) {
  const CPathText& a = first.GetOrMain(PathRole::kShown);
  const CPathText& b = second.GetOrMain(PathRole::kShown);
  switch (column) {
    case kSortByTitle:
      return CompareTexts(a.Title(), b.Title());
    case kSortByExtension:
      return CompareTexts(a.Extension(), b.Extension());
    case kSortByFolder:
      return CompareTexts(a.Folder(), b.Folder());
    case kSortByPath:
      return CompareTexts(a.Text(), b.Text());
    case kSortBySize:
      return first.size <=> second.size;
    case kSortByAttributes:
      return first.AttributeLetters() <=> second.AttributeLetters();
    case kSortByCreationTime:
      return first.creation_time <=> second.creation_time;
    case kSortByAccessTime:
      return first.access_time <=> second.access_time;
    default:
      return first.write_time <=> second.write_time;
  }
}

}  // namespace

CMappedFileNode* CFileItemList::AddPath(WStringView path, bool query) {
  return path.empty() ? nullptr : AddNew<CMappedFileNode>(path, query);
}

int CFileItemList::InsertSorted(ItemPtr item) {
  const auto place = std::partition_point(
      begin(), end(), [&](const ItemPtr& entry) { return !ComesBefore(item, entry); });
  return InsertAt(place - begin(), std::move(item));
}

bool CFileItemList::SortBy(FileSortFlags column) {
  sort_flags_ = sort_flags_ & column ? column | (~sort_flags_ & kSortDescending) : column;
  std::stable_sort(items_.begin(), items_.end(),
                   [&](const ItemPtr& a, const ItemPtr& b) { return ComesBefore(a, b); });
  return size() > 1;
}

void CFileItemList::ClearMarks() {
  for (const ItemPtr& item : items_) item->ClearFlags(kItemMarked);
}

bool CFileItemList::ComesBefore(const ItemPtr& first, const ItemPtr& second) const {
  const auto column = std::find_if(std::begin(kColumns), std::end(kColumns),
                                   [&](FileSortFlags bit) { return sort_flags_ & bit; });
  if (column == std::end(kColumns)) return false;
  const CPathInfo* a = Ui_GetItemFileRecord(first.get());
  const CPathInfo* b = Ui_GetItemFileRecord(second.get());
  if (sort_flags_ & kSortDescending) std::swap(a, b);
  return a && (!b || CompareBy(*column, *a, *b) < 0);
}

CGuardedItemArray& App_GetFileList() {
  static CGuardedItemArray list;
  return list;
}

CGuardedItemArray& App_GetSecondFileList() {
  static CGuardedItemArray list;
  return list;
}
