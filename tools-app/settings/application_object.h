#pragma once

#include "base/win/scoped_handle.h"

// Keeps the user's other processes from loading or saving settings until the scope ends. It is not
// recursive.
class CSettingsLock {
 public:
  CSettingsLock();
  CSettingsLock(const CSettingsLock&) = delete;
  CSettingsLock& operator=(const CSettingsLock&) = delete;
  ~CSettingsLock();
};

// The life of one process: loads the application's settings and the language, and in the user's
// one interactive instance saves them at the end.
class CApplicationObject {
 public:
  // `unattended` for a run from the command line, which stores nothing.
  explicit CApplicationObject(bool unattended);
  CApplicationObject(const CApplicationObject&) = delete;
  CApplicationObject& operator=(const CApplicationObject&) = delete;
  ~CApplicationObject();

  // False when another interactive instance of the user runs.
  bool BecomeInteractive();

 private:
  // Held, and signalled, only by the interactive instance.
  CScopedHandle run_event_;
  bool interactive_ = false;
};
