#pragma once

#include "tools-app/controls/previews/preview_control.h"
#include "tools-app/model/records/layout_settings.h"

// A diagram of a page's media box, crop box and rotation, with their dimensions.
class CPageView : public CPreviewControl {
 public:
  // Copies the record. Null leaves only the background.
  void SetPage(const PageSetupSettings* page);
  // An index of kLengthUnits, as in the units setting.
  void SetUnits(int index);

 protected:
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  std::optional<PageSetupSettings> page_;
  int unit_ = 0;
  CScopedFont font_;
};
