#pragma once

#include <optional>
#include <vector>

#include "pdf/objects/model/dictionary.h"

// The optional content that a document shows as it opens, by the default configuration of its
// groups: a group that it turns off hides what is marked as its own.
class COptionalContent {
 public:
  // Of the document's catalog, which may be null.
  explicit COptionalContent(const CPdfDictionary* catalog);

  // Whether what belongs to `properties`, a group or a membership dictionary, is hidden.
  bool Hides(const CPdfObject& properties) const;

 private:
  bool IsOff(const CPdfDictionary* group) const;
  std::optional<bool> Shows(const CPdfObject& expression, int depth) const;

  static constexpr int kMaxExpressionDepth = 32;

  bool all_off_ = false;  // the groups that the configuration does not turn on
  std::vector<const CPdfDictionary*> on_;
  std::vector<const CPdfDictionary*> off_;
};
