#pragma once

#include <optional>

#include "tools-app/panels/binding/bound_dialog.h"
#include "tools-app/panels/page_setup/page_cell_list.h"

// The pages of a document, to select from. Sends kPanelSelectionChanged, whose first value is a
// PageGridChange.
enum class PageGridChange { kSelection, kPagesReset };

class CPagesGridPanel final : public CBoundDialog {
 public:
  CPagesGridPanel();

  void SetSource(CDocumentItem* document);
  const CPageCellList& List() const { return list_; }
  // Of the selected pages, the one that was selected first; null without a selection.
  CPageNode* GetCurrentPage() const;
  // Drops the edits of these pages.
  void Reset(const std::vector<int>& indexes);
  void Retranslate() override;

 private:
  enum class Preset { kCustom, kAll, kOdd, kEven, kRanges };

  void InitControls() override;
  void UpdateControls() override;
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;
  void OnTimer(UINT_PTR id) override;
  void OnSelectionChanged(int index);
  void ApplyPreset(Preset preset);
  // None where the user cancelled the box that asks for ranges.
  std::optional<std::vector<uint32_t>> ListPresetPages(Preset preset);

  std::shared_ptr<CDocumentItem> document_;
  CPageCellList list_;
  // For each page, the moment at which it was selected; 0 when that is not known.
  std::vector<uint64_t> selected_at_;
  uint64_t moment_ = 0;
  bool applying_preset_ = false;
  // What the preset list shows: how the selection was last made.
  Preset preset_ = Preset::kCustom;
};
