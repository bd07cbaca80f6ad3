#pragma once

#include "tools-app/model/records/layout_settings.h"
#include "ui/fields.h"

class CLayoutPreview;
class CPageNode;

// The pages on which a set-up dialog shows its result: those of the tool's first target or, while
// it has none, the page of its page setup.
class CPreviewPages {
 public:
  explicit CPreviewPages(const CSettingsTree& settings);

  int Count() const { return static_cast<int>(pages_.size()); }
  // The index is clamped. A page without a size reads as A4.
  PageSetupSettings Page(int index) const;
  // Of the crop box, as the page is turned.
  std::pair<double, double> Size(int index) const;
  // "(210.0 x 297.0 mm)"
  std::wstring SizeText(int index, const LengthUnit& unit) const;
  // Tells the preview what a tool that creates pages puts on them.
  void ShowContent(CLayoutPreview& preview) const;

 private:
  const CSettingsTree& settings_;
  std::vector<CPageNode*> pages_;
};
