#include "base/win/private_temp_folder.h"

#include <cwchar>
#include <utility>

#include "base/io/file_system.h"
#include "base/text/format.h"
#include "base/win/folders.h"
#include "base/win/scoped_handle.h"

namespace {

WString g_folder;

uint64_t StartTime(HANDLE process) {
  FILETIME start, end, kernel, user;
  if (!GetProcessTimes(process, &start, &end, &kernel, &user)) return 0;
  return (static_cast<uint64_t>(start.dwHighDateTime) << 32) | start.dwLowDateTime;
}

WString FolderName(WStringView program, DWORD process_id, uint64_t start) {
  return Str_Format(W("%s-%u-%016llX"), program, process_id, start);
}

// Unsure answers keep the folder: only a folder whose owner is known to be gone is removed. A
// process id that the system gave again belongs to a process of another start time.
bool IsOwnerGone(DWORD process_id, uint64_t start) {
  const CScopedHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process_id));
  if (!process) return GetLastError() == ERROR_INVALID_PARAMETER;
  DWORD exit_code = 0;
  if (GetExitCodeProcess(process.Get(), &exit_code) && exit_code != STILL_ACTIVE) return true;
  const uint64_t owner_start = StartTime(process.Get());
  return owner_start != 0 && owner_start != start;
}

// The folder holds files only, all of them ours.
void RemoveFolder(const WString& folder) {
  for (const FolderEntry& entry : File_ListFolder(folder)) {
    if (!entry.IsFolder()) File_Delete(folder + entry.name);
  }
  RemoveDirectoryW(folder.substr(0, folder.size() - 1).c_str());
}

void SweepFolders(const WString& temp, WStringView program) {
  const WString start = WString(program) + W("-");
  for (const FolderEntry& entry : File_ListFolder(temp)) {
    if (!entry.IsFolder() || entry.IsLink() || !entry.name.starts_with(start)) continue;
    const WString tail = entry.name.substr(start.size());
    wchar_t* end = nullptr;
    const auto process_id = static_cast<DWORD>(wcstoul(tail.c_str(), &end, 10));
    if (*end != L'-') continue;
    const uint64_t time = wcstoull(end + 1, nullptr, 16);
    // Names of another form are not ours.
    if (FolderName(program, process_id, time) != entry.name) continue;
    if (IsOwnerGone(process_id, time)) RemoveFolder(temp + entry.name + W("\\"));
  }
}

}  // namespace

CPrivateTempFolder::CPrivateTempFolder(WStringView program) {
  const WString temp = File_GetTempFolder();
  for (const WStringView name : {kKorrin, kConverter}) SweepFolders(temp, name);
  const WString folder =
      temp + FolderName(program, GetCurrentProcessId(), StartTime(GetCurrentProcess()));
  if (CreateDirectoryW(folder.c_str(), nullptr)) g_folder = folder + W("\\");
  File_SetWorkFolder(g_folder);
}

CPrivateTempFolder::~CPrivateTempFolder() {
  File_SetWorkFolder({});
  if (!g_folder.empty()) RemoveFolder(std::exchange(g_folder, WString()));
}

WString CPrivateTempFolder::Path() { return g_folder.empty() ? File_GetTempFolder() : g_folder; }
