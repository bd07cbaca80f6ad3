#include "tools-app/controls/file_list/file_columns.h"

#include <bit>

#include "base/text/format.h"
#include "base/win/windows.h"

namespace {

constexpr FileColumn kColumns[] = {
    {kColumnTitle, L"Title", 165, kSortByTitle},
    {kColumnExtension, L"Extension", 88, kSortByExtension},
    {kColumnLocation, L"Location", 100, kSortByFolder},
    {kColumnSize, L"Size", 73, kSortBySize},
    {kColumnCreated, L"Created", 100, kSortByCreationTime},
    {kColumnModified, L"Modified", 100, kSortByWriteTime},
    {kColumnAccessed, L"Accessed", 100, kSortByAccessTime},
    {kColumnAttributes, L"Attributes", 88, kSortByAttributes},
    {kColumnPageRanges, L"Page Range(s)", 130, {}},
};

WString FormatDate(int64_t local_time) {
  const auto file_time = std::bit_cast<FILETIME>(local_time);
  SYSTEMTIME time = {};
  FileTimeToSystemTime(&file_time, &time);
  // In the user's own order and separators, as the rest of the system shows dates.
  wchar_t part[80] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &time, nullptr, part, std::size(part));
  WString date = part;
  if ((time.wHour || time.wMinute) &&
      GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &time, nullptr, part, std::size(part))) {
    date.append(L" ").append(part);
  }
  return date;
}

}  // namespace

std::vector<FileColumn> Ui_ListFileColumns(uint32_t shown) {
  shown = kColumnTitle | (shown & ~kColumnAnyDate) | std::bit_floor(shown & kColumnAnyDate);
  std::vector<FileColumn> columns;
  for (const FileColumn& column : kColumns) {
    if (shown & column.flag) columns.push_back(column);
  }
  return columns;
}

uint32_t Ui_ToggleFileColumn(uint32_t shown, FileColumnFlags column) {
  const uint32_t group = column & kColumnAnyDate ? kColumnAnyDate : column;
  return (shown & ~group) | (column & ~shown);
}

WString Ui_FormatFileColumn(const CPathInfo& file, FileColumnFlags column) {
  const CPathText& path = file.GetOrMain(PathRole::kShown);
  switch (column) {
    case kColumnTitle:
      return WString(path.Title());
    case kColumnExtension:
      return WString(path.Extension());
    case kColumnLocation:
      return WString(path.Folder());
    case kColumnSize:
      return std::to_wstring(file.size);
    case kColumnCreated:
      return FormatDate(file.creation_time);
    case kColumnModified:
      return FormatDate(file.write_time);
    case kColumnAccessed:
      return FormatDate(file.access_time);
    case kColumnAttributes:
      return file.AttributeLetters();
    default:
      return {};
  }
}
