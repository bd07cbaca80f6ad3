#pragma once

#include <optional>

#include "tools-app/controls/previews/page_view.h"
#include "tools-app/model/items/page_node.h"
#include "tools-app/panels/layout/paper_panel.h"

// Edits the size, rotation and crop box of one page. Sends kPanelRecordEdited.
class CPagePreviewPanel final : public CPaperPanel {
 public:
  explicit CPagePreviewPanel(CSettingsTree& settings);

  // Copies the record; null disables the panel.
  void SetPage(const PageRecord* record);
  // The record, when the user has changed it since it was set or last taken.
  std::optional<PageRecord> TakeChanges();
  void SetCaptionSubText(std::wstring_view text);

 private:
  void InitControls() override;
  bool AreEdgesValid() const override;
  void OnPageEdited() override;
  void UpdateView();

  std::optional<PageRecord> known_;
  CPageView view_;
};
