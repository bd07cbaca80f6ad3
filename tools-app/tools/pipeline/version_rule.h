#pragma once

#include <unordered_set>

#include "base/types.h"
#include "tools-app/model/records/document_options.h"
#include "tools-app/tools/stage_listener.h"

// What a file holds that came with a later PDF version than the one asked for raises the version
// that the file is written in: a reader of the earlier version would take what it does not know
// for damage, or leave it out without a word. Every feature that needs a version raises it here,
// so that each tool says the same of it, and names each feature once a run.
class CVersionRule {
 public:
  explicit CVersionRule(CStageListener& listener) : listener_(listener) {}

  // `feature` is a phrase such as "128-bit protection". True when the version was raised.
  bool Raise(GeneralOptions* general, int32_t needed, WStringView feature);

 private:
  CStageListener& listener_;
  std::unordered_set<WString> named_;
};
