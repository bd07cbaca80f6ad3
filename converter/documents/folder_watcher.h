#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <thread>

#include "base/io/file_system.h"
#include "base/types.h"
#include "base/win/scoped_handle.h"

// Reports each file that arrives in a folder, or a new version of one, once nobody writes to it any
// more: it opens denying writers, and the folder's listing has shown it unchanged for a while. The
// second tells of a writer that lets others open the file meanwhile, which the first cannot.
class CFolderWatcher {
 public:
  struct Stamp {
    uint64_t size = 0;
    uint64_t write_time = 0;
    std::optional<FileIdentity> identity;
    uint64_t change_time = 0;
    bool operator==(const Stamp&) const = default;
  };

  // Called on the watcher's thread, with full paths.
  using Listener = std::function<void(std::vector<WString> paths)>;
  // Called on the watcher's thread, once, when the folder is there no longer; the watcher then
  // stops.
  using GoneListener = std::function<void()>;

  CFolderWatcher(WString folder, Listener listener, GoneListener on_gone = {},
                 std::chrono::milliseconds probe_interval = std::chrono::milliseconds(200));
  ~CFolderWatcher();

  bool IsWatching() const { return thread_.joinable(); }
  // Documents that were there from the start are not reported.
  bool FoundDocumentsAtStart() const { return found_at_start_; }

 private:
  struct Arrival {
    WString path;
    Stamp stamp;
    std::chrono::steady_clock::time_point unchanged_since = std::chrono::steady_clock::now();
    int failed_probes = 0;
  };

  void Run();
  void NoteArrivals();
  void ProbeArrivals();

  const WString folder_;
  const Listener listener_;
  const GoneListener on_gone_;
  const std::chrono::milliseconds probe_interval_;
  // How long a file's listing holds before it is taken as written whole.
  const std::chrono::milliseconds quiet_;
  const CScopedHandle stop_;
  const CScopedResource<HANDLE, FindCloseChangeNotification> change_;
  // Both by Path_Key.
  std::map<WString, Stamp> known_;
  std::map<WString, Arrival> arrivals_;
  bool found_at_start_ = false;
  std::thread thread_;
};
