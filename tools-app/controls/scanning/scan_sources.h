#pragma once

#include "imaging/scan/iqv_scan.h"

enum class ScanSourceKind { kWia = 0, kTwain = 1 };

struct ScanSourceEntry {
  int32_t id = 0;  // the same from run to run; it is stored in the settings
  ScanSourceKind kind = ScanSourceKind::kTwain;
  WString name;
  WString description;  // the manufacturer

  // What its module knows it by.
  uint32_t twain_id = 0;
  WString wia_id;
};

// The scanners and cameras of TWAIN and WIA as one list. It lives for one operation, on one thread.
class CScanSources {
 public:
  // Gets each picture, or the reason why it cannot be used.
  using Receiver = std::function<void(ErrCode code, ImagePagePtr page)>;

  // Opens the modules and lists their sources. Fails when there is none.
  ErrCode Open();

  // Those of TWAIN come first.
  const std::vector<ScanSourceEntry>& Entries() const { return entries_; }
  // The source with this id, or else the first; null when there is none.
  const ScanSourceEntry* Select(int32_t id) const;
  // Shows the source's dialog and returns when its transfer has ended.
  ErrCode Acquire(const ScanSourceEntry& source, const Receiver& receive);

 private:
  TwainModulePtr twain_;
  WiaModulePtr wia_;
  std::vector<ScanSourceEntry> entries_;
};
