#include "converter/documents/folder_watcher.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <optional>

#include "base/io/file_system.h"
#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "converter/documents/document_types.h"

namespace {

constexpr uint32_t kSkippedAttributes =
    FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_HIDDEN;
constexpr int kProbesBeforeDiagnostic = 50;
// A writer that pauses between its writes for less than this many probes writes one version: the
// first bytes of a file and the rest are not two documents.
constexpr int kQuietProbes = 5;
// How often a folder in which nothing happens is looked for: its removal need not wake the wait.
constexpr DWORD kPresenceInterval = 1000;

// What tells one version of a file from the next: a copy over it changes its size or its time, its
// time of change even where it keeps the size and the times, and a move over it puts another file,
// of another number, in its place. All of it comes of the
// folder's listing: a file opened to be stamped could not be replaced meanwhile, and the copy or
// save that replaces it would fail as denied.
std::map<WString, CFolderWatcher::Stamp> ListStamped(const WString& folder) {
  std::map<WString, CFolderWatcher::Stamp> found;
  const CScopedHandle listing(CreateFileW(
      folder.c_str(), FILE_LIST_DIRECTORY, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  if (!listing) return found;
  alignas(8) std::array<std::byte, 64 * 1024> buffer;
  for (auto kind = FileIdBothDirectoryRestartInfo;
       GetFileInformationByHandleEx(listing.Get(), kind, buffer.data(), buffer.size());
       kind = FileIdBothDirectoryInfo) {
    for (size_t offset = 0;;) {
      const auto* entry = reinterpret_cast<const FILE_ID_BOTH_DIR_INFO*>(buffer.data() + offset);
      const WString name(entry->FileName, entry->FileNameLength / sizeof(WChar));
      if (!(entry->FileAttributes & (FILE_ATTRIBUTE_DIRECTORY | kSkippedAttributes)) &&
          !Str_EqualsNoCase(Str_FileExtension(name), L"pdf")) {
        found[Path_Join(folder, name)] = {
            .size = static_cast<uint64_t>(entry->EndOfFile.QuadPart),
            .write_time = static_cast<uint64_t>(entry->LastWriteTime.QuadPart),
            .identity = FileIdentity{.index = static_cast<uint64_t>(entry->FileId.QuadPart)},
            .change_time = static_cast<uint64_t>(entry->ChangeTime.QuadPart)};
      }
      if (entry->NextEntryOffset == 0) break;
      offset += entry->NextEntryOffset;
    }
  }
  return found;
}

// Denying writers fails for as long as the file is being copied.
bool IsComplete(const WString& path) {
  return static_cast<bool>(
      CScopedHandle(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, 0, nullptr)));
}

}  // namespace

CFolderWatcher::CFolderWatcher(WString folder, Listener listener, GoneListener on_gone,
                               std::chrono::milliseconds probe_interval)
    : folder_(std::move(folder)),
      listener_(std::move(listener)),
      on_gone_(std::move(on_gone)),
      probe_interval_(probe_interval),
      quiet_(probe_interval * kQuietProbes),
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
  for (const auto& [path, stamp] : ListStamped(folder_)) {
    WString key = Path_Key(path);
    // A new version put over a document is a new document.
    const auto known = known_.find(key);
    if (known == known_.end() || known->second != stamp) arrivals_[key] = {path, stamp};
    present.emplace(std::move(key), stamp);
  }
  known_ = std::move(present);
  std::erase_if(arrivals_, [&](const auto& entry) { return !known_.contains(entry.first); });
}

void CFolderWatcher::ProbeArrivals() {
  if (arrivals_.empty()) return;
  std::vector<WString> complete;
  const std::map<WString, Stamp> listed = ListStamped(folder_);
  const auto now = std::chrono::steady_clock::now();
  for (auto entry = arrivals_.begin(); entry != arrivals_.end();) {
    Arrival& arrival = entry->second;
    const auto found = listed.find(arrival.path);
    // Gone, it goes from the arrivals with the next change; an unreadable listing keeps it.
    if (found == listed.end()) {
      ++entry;
      continue;
    }
    // Still being written: the version it becomes is the one reported, once.
    if (found->second != arrival.stamp) {
      arrival.stamp = known_[entry->first] = found->second;
      arrival.unchanged_since = now;
    }
    if (now - arrival.unchanged_since < quiet_) {
      ++entry;
      continue;
    }
    if (IsComplete(arrival.path)) {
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
