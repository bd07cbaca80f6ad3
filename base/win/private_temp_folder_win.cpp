#include "base/win/private_temp_folder.h"

#include <utility>

#include "base/io/file_system.h"
#include "base/io/process_tag.h"
#include "base/text/format.h"
#include "base/win/folders.h"
#include "base/win/pfx_store.h"
#include "base/win/scoped_handle.h"

namespace {

WString g_folder;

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
    // Only a folder whose owner is known to be gone is removed.
    if (File_IsProcessGone(WStringView(entry.name).substr(start.size())))
      RemoveFolder(temp + entry.name + W("\\"));
  }
}

}  // namespace

CPrivateTempFolder::CPrivateTempFolder(WStringView program) {
  const WString temp = File_GetTempFolder();
  for (const WStringView name : {kKorrin, kConverter}) SweepFolders(temp, name);
  CPfxStore::SweepContainers();
  const WString folder = temp + WString(program) + W("-") + File_ProcessTag();
  if (CreateDirectoryW(folder.c_str(), nullptr)) g_folder = folder + W("\\");
  File_SetWorkFolder(g_folder);
}

CPrivateTempFolder::~CPrivateTempFolder() {
  File_SetWorkFolder({});
  if (!g_folder.empty()) RemoveFolder(std::exchange(g_folder, WString()));
}

WString CPrivateTempFolder::Path() { return g_folder.empty() ? File_GetTempFolder() : g_folder; }
