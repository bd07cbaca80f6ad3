#include "tools-app/panels/page_setup/pages_grid_panel.h"

#include "resources/pdfkorrin3/panels/page_panels.h"
#include "tools-app/controls/file_list/page_range_dialog.h"
#include "tools-app/panels/option_panel.h"
#include "ui/draw/icons.h"
#include "ui/translation.h"

namespace {

constexpr SIZE kCellSize = {56, 51};
constexpr int kIconSize = 32;
constexpr UINT_PTR kSelectionTimer = 257;
constexpr UINT kSelectionDelayMs = 150;
constexpr PageMenu kResetMenu = {IDR_PAGES_RESET, ID_PAGES_RESET_SELECTED, ID_PAGES_RESET_ALL};

void PaintPageIcon(HDC dc, const RECT& box, int /*index*/, COLORREF /*background*/) {
  const RECT place = Rect_Centered(box, {kIconSize, kIconSize});
  Ui_DrawIconAlpha(dc, {place.left, place.top}, kIconSize, Ui_GetIcon(IDI_CELL, kIconSize));
}

}  // namespace

CPagesGridPanel::CPagesGridPanel() : CBoundDialog(IDD_PAGES_GRID) {}

void CPagesGridPanel::InitControls() {
  Caption(IDC_CELLS_CAPTION, CaptionStyle::kBanner);
  list_.Attach(Item(IDC_CELLS_LIST), kCellSize, PaintPageIcon);
  Button(IDC_CELLS_RESET).ShowDropPart();
  Retranslate();
  Combo(IDC_CELLS_PRESET).SelectData(static_cast<LPARAM>(Preset::kCustom));
  SetResizeRules({{IDC_CELLS_CAPTION, kSizeX},
                  {IDC_CELLS_LIST, kSizeX | kSizeY},
                  {IDC_CELLS_PRESET_LABEL, kMoveY},
                  {IDC_CELLS_PRESET, kMoveY},
                  {IDC_CELLS_RESET, kMoveX | kMoveY}});
}

void CPagesGridPanel::Retranslate() {
  CBoundDialog::Retranslate();
  Combo(IDC_CELLS_PRESET).Fill({L"Custom", L"All", L"Odd", L"Even", L"Ranges"});
  UpdateControls();
}

void CPagesGridPanel::UpdateControls() {
  const bool empty = list_.Count() == 0;
  EnableRange(IDC_CELLS_PRESET_LABEL, IDC_CELLS_RESET, !empty);
  Caption(IDC_CELLS_CAPTION)
      .SetSubText(
          empty ? Ui_Translate(L"<Empty>")
                : Ui_Format(L"<%d pages, %d selected>", list_.Count(), list_.SelectedCount()));
}

void CPagesGridPanel::SetSource(CDocumentItem* document) {
  document_ =
      document ? std::shared_ptr<CDocumentItem>(document->shared_from_this(), document) : nullptr;
  list_.SetPages(document ? &Tool_GetPageList(*document) : nullptr);
  selected_at_.assign(list_.Count(), 0);
  UpdateControls();
}

CPageNode* CPagesGridPanel::GetCurrentPage() const {
  const std::vector<int> selected = list_.SelectedIndexes();
  const auto first = std::ranges::min_element(selected, {}, [&](int index) {
    return selected_at_[index] != 0 ? selected_at_[index] : UINT64_MAX;
  });
  return first == selected.end() ? nullptr : list_.Pages()[*first].get();
}

void CPagesGridPanel::Reset(const std::vector<int>& indexes) {
  if (indexes.empty()) return;
  for (const int index : indexes) {
    CPageNode& page = *list_.Pages()[index];
    page.record = std::exchange(page.original_record, {}).value_or(page.record);
  }
  list_.Invalidate();
  Ui_Notify(window_, kPanelSelectionChanged, NotifyPhase::kAfter,
            static_cast<intptr_t>(PageGridChange::kPagesReset));
}

bool CPagesGridPanel::OnCommand(int id, int code) {
  if (id == IDC_CELLS_PRESET && code == CBN_SELCHANGE) {
    ApplyPreset(static_cast<Preset>(Combo(id).SelectedData()));
  } else if (id == IDC_CELLS_RESET && code == kButtonDropClicked) {
    Reset(Ui_AskWhichPages(list_, kResetMenu, Button(id).MenuPoint()));
  } else if (id == IDC_CELLS_RESET && code == BN_CLICKED) {
    Reset(list_.SelectedCount() > 0 ? list_.SelectedIndexes() : list_.AllIndexes());
  } else {
    return CBoundDialog::OnCommand(id, code);
  }
  return true;
}

MessageResult CPagesGridPanel::OnNotify(NMHDR& header) {
  if (header.code == LVN_ITEMCHANGED) {
    OnSelectionChanged(reinterpret_cast<NMLISTVIEW&>(header).iItem);
  } else if (header.code == LVN_ODSTATECHANGED) {
    OnSelectionChanged(-1);
  }
  return CBoundDialog::OnNotify(header);
}

// A change of many pages at once comes without an index.
void CPagesGridPanel::OnSelectionChanged(int index) {
  if (index >= 0 && index < std::ssize(selected_at_)) {
    if (!list_.IsSelected(index)) {
      selected_at_[index] = 0;
    } else if (selected_at_[index] == 0) {
      selected_at_[index] = ++moment_;
    }
  }
  if (!applying_preset_) {
    preset_ = Preset::kCustom;
    Combo(IDC_CELLS_PRESET).SelectData(static_cast<LPARAM>(preset_));
  }
  Defer(kSelectionTimer, kSelectionDelayMs);
}

void CPagesGridPanel::OnTimer(UINT_PTR) {
  for (int index = 0; index < std::ssize(selected_at_); ++index) {
    if (selected_at_[index] != 0 && !list_.IsSelected(index)) selected_at_[index] = 0;
  }
  UpdateControls();
  Ui_Notify(window_, kPanelSelectionChanged, NotifyPhase::kAfter,
            static_cast<intptr_t>(PageGridChange::kSelection));
}

void CPagesGridPanel::ApplyPreset(Preset preset) {
  const std::optional<std::vector<uint32_t>> pages = ListPresetPages(preset);
  // Ranges not given: the selection stays, and the list shows again how it was made.
  if (!pages) return void(Combo(IDC_CELLS_PRESET).SelectData(static_cast<LPARAM>(preset_)));
  preset_ = preset;
  applying_preset_ = true;
  selected_at_.assign(selected_at_.size(), 0);
  list_.SetSelected(-1, preset == Preset::kAll);
  for (const uint32_t index : *pages) list_.SetSelected(index, true);
  OnSelectionChanged(-1);
  applying_preset_ = false;
}

std::optional<std::vector<uint32_t>> CPagesGridPanel::ListPresetPages(Preset preset) {
  switch (preset) {
    case Preset::kOdd:
      return CPageSelection(PageRangeKind::kOdd).ListPages(list_.Count());
    case Preset::kEven:
      return CPageSelection(PageRangeKind::kEven).ListPages(list_.Count());
    case Preset::kRanges:
      if (!document_ || CPageRangeEditDialog(*document_).RunModal() != IDOK) return std::nullopt;
      return Tool_GetPageList(*document_).ListPages();
    default:
      return std::vector<uint32_t>{};
  }
}
