#pragma once

#include <unordered_set>

#include "base/types.h"

// Under Wine, every lookup of a name that does not exist reads the whole folder, to rule out a file
// whose name differs only in case, so filling a folder with files takes time in the square of
// their number. Wine also names files by their paths on the host, which it looks up as spelled. A
// CHostFolder reads its folder's names once and gives such a path for a new name that matches
// none of them, nor any name that it gave before, in any case; a file that appears later under
// exactly that name is still never replaced, as the host refuses to create it again.
class CHostFolder {
 public:
  // Gives no paths unless the program runs under Wine and the folder's host path is plain ASCII.
  explicit CHostFolder(WStringView folder);

  // The host path of a new file in the folder, or empty where the name was taken or needs the
  // system's own reading (a device name, a short name, a character outside plain ASCII). The host
  // tells names apart by their case, and the system does not, so a name is given only once.
  WString NewFilePath(WStringView name);

 private:
  WString host_folder_;
  std::unordered_set<WString> taken_;  // lower case
};
