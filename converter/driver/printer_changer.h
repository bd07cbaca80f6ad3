#pragma once

#include <optional>

#include "base/types.h"

// Makes a printer the user's default for a while.
class CPrinterChanger {
 public:
  CPrinterChanger() = default;
  CPrinterChanger(const CPrinterChanger&) = delete;
  CPrinterChanger& operator=(const CPrinterChanger&) = delete;
  ~CPrinterChanger() { Restore(); }

  // The first local printer whose name begins with the prefix.
  static std::optional<WString> FindDriverPrinter(WStringView prefix);
  // A run that did not end, killed or cut by a crash, left the printer the default: the user's
  // own, which it kept, comes back unless the user has chosen another since.
  static void RestoreAfterUnendedRun(const WString& printer);

  [[nodiscard]] bool SetDefault(const WString& printer);
  // Puts back the default that SetDefault found, if there was one.
  void Restore();

 private:
  WString saved_entry_;
};
