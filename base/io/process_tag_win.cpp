#include "base/io/process_tag.h"

#include <cwchar>

#include "base/text/format.h"
#include "base/text/string_util.h"
#include "base/win/scoped_handle.h"

namespace {

uint64_t StartTime(HANDLE process) {
  FILETIME start, end, kernel, user;
  if (!GetProcessTimes(process, &start, &end, &kernel, &user)) return 0;
  return (static_cast<uint64_t>(start.dwHighDateTime) << 32) | start.dwLowDateTime;
}

WString Tag(DWORD process_id, uint64_t start) {
  return Str_Format(W("%u-%016llX"), process_id, start);
}

}  // namespace

WString File_ProcessTag() { return Tag(GetCurrentProcessId(), StartTime(GetCurrentProcess())); }

bool File_IsProcessGone(WStringView tag) {
  const WString text(tag);
  wchar_t* end = nullptr;
  const auto process_id = static_cast<DWORD>(wcstoul(text.c_str(), &end, 10));
  if (*end != L'-') return false;
  const uint64_t start = wcstoull(end + 1, nullptr, 16);
  // A copy or an archive may have changed the case of its letters.
  if (!Str_EqualsNoCase(Tag(process_id, start), text)) return false;
  const CScopedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD exit_code = 0;
  if (GetExitCodeProcess(process.Get(), &exit_code) && exit_code != STILL_ACTIVE) return true;
  const uint64_t owner_start = StartTime(process.Get());
  return owner_start != 0 && owner_start != start;
}
