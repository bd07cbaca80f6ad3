#pragma once

#include <optional>

#include "tools-app/model/records/hyperlink_rule.h"
#include "tools-app/tools/text_export/layout/text_box.h"

// Adds web links to one page. A link that a new one covers is removed; other annotations stay.
class CLinkPlacer {
 public:
  CLinkPlacer(CPdfEditDocument* document, uint32_t page);

  ErrCode Place(const TextBox& box, const HyperlinkRule& rule);

 private:
  CPdfEditDocument* document_;
  uint32_t page_;
  std::vector<std::optional<TextBox>> links_;  // for each annotation; empty for other kinds
};

// Characters beyond ASCII become their UTF-8 bytes, percent-encoded.
std::string Tool_EncodeUri(WStringView hyperlink);
