#include "converter/documents/folder_watcher.h"

#include <algorithm>

#include "base/io/file_system.h"
#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "base/win/folders.h"
#include "converter/documents/document_types.h"

namespace {

constexpr uint32_t kSkippedAttributes =
    FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN;
constexpr int kProbesBeforeDiagnostic = 50;
// How often a folder in which nothing happens is looked for: its removal need not wake the wait.
constexpr DWORD kPresenceInterval = 1000;

// What tells one version of a file from the next: a copy over it changes its size or its time, and
// a move over it puts another file in its place.
CFolderWatcher::Stamp StampOf(const WString& path) {
  CFolderWatcher::Stamp stamp;
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
    stamp.size = uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow;
    stamp.write_time =
        uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32 | data.ftLastWriteTime.dwLowDateTime;
  }
  stamp.identity = File_GetIdentity(path);
  return stamp;
}

// Denying writers fails for as long as the file is being copied.
bool IsComplete(const WString& path) {
  return static_cast<bool>(CScopedHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                     nullptr, OPEN_EXISTING, 0, nullptr)));
}

}  // namespace

CFolderWatcher::CFolderWatcher(WString folder, Listener listener, GoneListener on_gone,
                               std::chrono::milliseconds probe_interval)
    : folder_(std::move(folder)),
      listener_(std::move(listener)),
      on_gone_(std::move(on_gone)),
      probe_interval_(probe_interval),
      stop_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      change_(FindFirstChangeNotificationW(
          folder_.c_str(), FALSE,
          FILE_NOTIFY_CHANGE_FILE_NAME | FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE)) {
  if (!stop_ || !change_) return;
  NoteArrivals();
  const auto at_start = std::exchange(arrivals_, {});
  found_at_start_ = std::ranges::any_of(
      at_start, [](const auto& entry) { return Conv_FindApp(entry.second.path).has_value(); });
  thread_ = std::thread(&CFolderWatcher::Run, this);
}

CFolderWatcher::~CFolderWatcher() {
  if (!IsWatching()) return;
  SetEvent(stop_.Get());
  thread_.join();
}

void CFolderWatcher::Run() {
  const HANDLE events[] = {stop_.Get(), change_.Get()};
  constexpr DWORD kChanged = WAIT_OBJECT_0 + 1;
  for (;;) {
    const DWORD patience =
        arrivals_.empty() ? kPresenceInterval : static_cast<DWORD>(probe_interval_.count());
    const DWORD woken_by = WaitForMultipleObjects(std::size(events), events, FALSE, patience);
    if (woken_by != kChanged && woken_by != WAIT_TIMEOUT) return;
    // Re-armed before the listing, so that no change falls between the two.
    const bool armed = woken_by != kChanged || FindNextChangeNotification(change_.Get());
    if (!File_IsFolder(folder_)) {
      if (on_gone_) on_gone_();
      return;
    }
    if (!armed) return;
    if (woken_by == kChanged) NoteArrivals();
    ProbeArrivals();
  }
}

void CFolderWatcher::NoteArrivals() {
  std::map<WString, Stamp> present;
  for (WString& path : Conv_ListFolderFiles(folder_, kSkippedAttributes)) {
    WString key = Str_ToUpper(path);
    const Stamp stamp = StampOf(path);
    // A new version put over a document is a new document.
    const auto known = known_.find(key);
    if (known == known_.end() || known->second != stamp) arrivals_[key] = {path};
    present.emplace(std::move(key), stamp);
  }
  known_ = std::move(present);
  std::erase_if(arrivals_, [&](const auto& entry) { return !known_.contains(entry.first); });
}

void CFolderWatcher::ProbeArrivals() {
  std::vector<WString> complete;
  for (auto entry = arrivals_.begin(); entry != arrivals_.end();) {
    Arrival& arrival = entry->second;
    if (IsComplete(arrival.path)) {
      // As it is once nobody writes it any more, which the last listing may have come before.
      known_[entry->first] = StampOf(arrival.path);
      complete.push_back(std::move(arrival.path));
      entry = arrivals_.erase(entry);
      continue;
    }
    if (++arrival.failed_probes == kProbesBeforeDiagnostic) {
      OutputDebugStringW(
          Str_Format(L"'%s' file can't be opened. I will try next time.", arrival.path).c_str());
    }
    ++entry;
  }
  if (!complete.empty()) listener_(std::move(complete));
}
