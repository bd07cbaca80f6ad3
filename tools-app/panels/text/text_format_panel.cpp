#include "tools-app/panels/text/text_format_panel.h"

#include "resources/pdfkorrin3/text_dialogs.h"
#include "tools-app/panels/text/font_dialog.h"
#include "tools-app/panels/text/paragraph_dialogs.h"

namespace {

constexpr UINT_PTR kPreviewTimer = 258;
constexpr UINT kPreviewDelay = 150;
// The arrows stop there; any count can be typed, and a run names one that the key refuses.
constexpr IntRange kColumnArrows = {1, 12};

}  // namespace

CTextFormatPanel::CTextFormatPanel(CSettingsTree& settings)
    : COptionPanel(IDD_TEXT_FORMAT, settings) {
  Set_LoadTextConversion(&format_, settings_);
}

void CTextFormatPanel::InitControls() {
  fields_.Int(IDC_FORMAT_COLUMNS, &format_.column_count, kAnyTypedInt, kColumnArrows);
  fields_.Length(IDC_FORMAT_COLUMN_SPACE, &format_.column_space);
  fields_.UnitLabel(IDC_FORMAT_SPACE_UNIT);
  fields_.Check(IDC_FORMAT_COLUMN_LINE, &format_.column_line);
  fields_.IndexChoice(
      IDC_FORMAT_NEW_LINE, &format_.style.new_line_mode,
      {L"Each newline character starts a new paragraph",
       L"Double newline character starts a new paragraph, singles ignored",
       L"Double newline character starts a new paragraph, single converted to space"});
  fields_.Check(IDC_FORMAT_USE_SEPARATOR, &format_.label.enable);
  fields_.Check(IDC_FORMAT_DETECT_URLS, &format_.style.detect_urls);
  fields_.IndexChoice(IDC_FORMAT_MODE, &format_.mode,
                      {L"All Pages to One Document", L"Separate each Page to a different Document",
                       L"Separate each Text File to a different Document"});
  layout_.Subclass(Item(IDC_LIVE_PREVIEW));
  sample_.Subclass(Item(IDC_LIVE_SAMPLE));
  sample_.Update(&format_.style, &format_.font, &format_.label, TextSampleMode::kParagraphs);
  SetResizeRules({{IDC_PROMPT, kSizeX}});
}

void CTextFormatPanel::Load() {
  Set_LoadTextConversion(&format_, settings_);
  fields_.SetUnit(settings_.GetInt(kKeyGeneralUnits));
  ShowFields();
  RefreshPreviews();
}

bool CTextFormatPanel::Save() {
  fields_.Collect();
  CTextFormatSettings stored;
  Set_LoadTextConversion(&stored, settings_);
  if (stored == format_) return false;
  Set_SaveTextConversion(format_, settings_);
  return true;
}

void CTextFormatPanel::UpdateControls() {
  Item(IDC_FORMAT_SEPARATOR).Enable(IsItemChecked(IDC_FORMAT_USE_SEPARATOR));
}

void CTextFormatPanel::OnEdited(int id) {
  fields_.Collect();
  if (id == IDC_LIVE_FONT) Ui_RunFontDialog(&format_.style, &format_.font);
  if (id == IDC_FORMAT_PARAGRAPH) Ui_RunParagraphDialog(&format_);
  if (id == IDC_FORMAT_SEPARATOR) Ui_RunSeparatorDialog(&format_);
  Defer(kPreviewTimer, kPreviewDelay);
}

void CTextFormatPanel::OnTimer(UINT_PTR id) {
  if (id == kPreviewTimer) RefreshPreviews();
}

void CTextFormatPanel::RefreshPreviews() {
  PageSetupSettings page;
  Set_LoadPageSetup(&page, settings_);
  layout_.SetPage(page);
  layout_.SetTextFormat(format_);
  sample_.Refresh();
}
