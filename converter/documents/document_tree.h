#pragma once

#include <array>
#include <map>

#include "converter/documents/document_types.h"
#include "converter/documents/folder_watcher.h"
#include "ui/common_controls.h"

// The waiting documents, under one root for each application, and the watched folders with their
// watchers. For the window thread only.
class CMyTreeView {
 public:
  // Takes over a tree control and creates the roots.
  void Attach(CWindowRef tree);

  // Ignores a file that is listed already. False for one that no available application prints.
  bool AddFile(const WString& path);
  // The files that no available application prints, to be named.
  std::vector<WString> AddFolderFiles(WStringView folder);
  void RemoveItemByPath(WStringView path);
  // Drops the application's documents, and takes no more of them.
  void SetUnavailable(OfficeApp app);
  bool IsEmpty() const;
  std::vector<WString> Documents(OfficeApp app) const { return Paths(GroupOf(app)); }

  // Null when the folder is watched already or cannot be watched.
  const CFolderWatcher* StartWatcher(WStringView folder, CFolderWatcher::Listener listener,
                                     CFolderWatcher::GoneListener on_gone);
  // Takes the folder out of the watched ones, with its watcher.
  void StopWatching(WStringView folder);
  std::vector<WString> WatchedFolders() const { return Paths(groups_.back()); }

  // Deleting a root deletes what is under it.
  void DeleteSelection();
  void DeleteAll();

 private:
  struct Entry {
    WString path;
    HTREEITEM item = nullptr;
    std::unique_ptr<CFolderWatcher> watcher;
  };
  struct Group {
    HTREEITEM root = nullptr;
    int entry_image = 0;
    bool available = true;
    std::map<WString, Entry> entries;  // by Path_Key
  };

  Group& GroupOf(OfficeApp app) { return groups_[static_cast<size_t>(app)]; }
  const Group& GroupOf(OfficeApp app) const { return groups_[static_cast<size_t>(app)]; }
  static std::vector<WString> Paths(const Group& group);

  void CreateRoot(Group& group, WStringView english, int root_icon, int entry_icon);
  HTREEITEM InsertItem(HTREEITEM parent, HTREEITEM place, WString text, int image) const;
  Entry& AddEntry(Group& group, const WString& path);
  void DeleteEntries(Group& group, const std::function<bool(const Entry&)>& is_meant);

  CWindowRef tree_;
  CScopedImageList images_;
  // The last one holds the watched folders.
  std::array<Group, std::size(kOfficeApps) + 1> groups_;
};
