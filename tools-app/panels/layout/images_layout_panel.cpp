#include "tools-app/panels/layout/images_layout_panel.h"

#include "resources/pdfkorrin3/panels/page_panels.h"

namespace {

// The arrows stop there; any count can be typed, and a run names one that the key refuses.
constexpr IntRange kCountArrows = {1, 50};
constexpr UINT_PTR kPreviewTimer = 258;
constexpr UINT kPreviewDelayMs = 150;

}  // namespace

CImagesLayoutPanel::CImagesLayoutPanel(CSettingsTree& settings)
    : COptionPanel(IDD_IMAGES_LAYOUT, settings) {}

void CImagesLayoutPanel::InitControls() {
  preview_.Subclass(Item(IDC_GRID_PREVIEW));
  fields_.Int(IDC_GRID_COLUMNS, &layout_.columns, kAnyTypedInt, kCountArrows);
  fields_.Int(IDC_GRID_ROWS, &layout_.rows, kAnyTypedInt, kCountArrows);
  fields_.Length(IDC_GRID_SPACE_H, &layout_.horizontal_space);
  fields_.Length(IDC_GRID_SPACE_V, &layout_.vertical_space);
  fields_.UnitLabel(IDC_GRID_UNIT_H);
  fields_.UnitLabel(IDC_GRID_UNIT_V);
  fields_.IndexChoice(IDC_GRID_ALIGN_H, &layout_.horizontal_align,
                      {L"Left", L"Center", L"Right", L"Fit"});
  fields_.IndexChoice(IDC_GRID_ALIGN_V, &layout_.vertical_align,
                      {L"Top", L"Center", L"Bottom", L"Fit"});
  fields_.Radios({IDC_GRID_ALL_TO_ONE, IDC_GRID_ONE_TO_ONE, IDC_GRID_FILE_TO_ONE}, &layout_.mode);
  fields_.Check(IDC_GRID_OWN_PAGES, Ui_BindOpposite(&layout_.use_layout_for_file_mode));
  SetResizeRules({{IDC_PROMPT, kSizeX}, {IDC_THIRD_PROMPT, kSizeX}});
}

void CImagesLayoutPanel::Load() {
  Set_LoadImagesLayout(&layout_, settings_);
  fields_.SetUnit(settings_.GetInt(kKeyGeneralUnits));
  ShowFields();
  PageSetupSettings page;
  Set_LoadPageSetup(&page, settings_);
  preview_.SetPage(page);
  preview_.SetPlacement(layout_);
}

bool CImagesLayoutPanel::Save() {
  fields_.Collect();
  ImagesLayoutSettings stored;
  Set_LoadImagesLayout(&stored, settings_);
  if (stored == layout_) return false;
  Set_SaveImagesLayout(layout_, settings_);
  return true;
}

void CImagesLayoutPanel::UpdateControls() {
  Item(IDC_GRID_OWN_PAGES).Show(IsItemChecked(IDC_GRID_FILE_TO_ONE));
}

void CImagesLayoutPanel::OnEdited(int) { Defer(kPreviewTimer, kPreviewDelayMs); }

void CImagesLayoutPanel::OnTimer(UINT_PTR) {
  if (fields_.Collect()) preview_.SetPlacement(layout_);
}
