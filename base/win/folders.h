#pragma once

#include "base/error.h"
#include "base/types.h"

struct FolderEntry {
  bool IsFolder() const;
  // A junction or a symbolic link.
  bool IsLink() const;

  WString name;
  uint32_t attributes = 0;
  // The name in 8.3 form that the system gave it beside a longer one; empty where it gave none.
  WString short_name;
};

// In the system's order, without "." and "..". Empty when the folder cannot be listed.
std::vector<FolderEntry> File_ListFolder(WStringView folder);
// The same, with the reason why the folder cannot be listed.
ErrCode File_ReadFolder(WStringView folder, std::vector<FolderEntry>* entries);

// The folder of the running program, with its backslash.
WString File_GetProgramFolder();
