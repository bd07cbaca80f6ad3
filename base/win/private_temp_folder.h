#pragma once

#include "base/types.h"

// A folder of the user's Temp folder that holds the files of this process: those which must be
// found by name (engines reopen them and other programs are handed them, so the system cannot
// delete them with their last handle), and, as the work folder, every temporary file, among them
// the decrypted data that documents spill. Its name holds the program, its process id and the
// process's start time; the folder goes at exit, and whichever program starts next removes those
// of processes that no longer run, however they ended.
class CPrivateTempFolder {
 public:
  static constexpr WStringView kKorrin = W("PDFKorrin3");
  static constexpr WStringView kConverter = W("Brenna2PDF");

  // `program` is one of the names above; the folders of all of them are swept.
  explicit CPrivateTempFolder(WStringView program);
  CPrivateTempFolder(const CPrivateTempFolder&) = delete;
  CPrivateTempFolder& operator=(const CPrivateTempFolder&) = delete;
  ~CPrivateTempFolder();

  // With its backslash: the folder of the running program, or the user's Temp folder while there
  // is none.
  static WString Path();
};
