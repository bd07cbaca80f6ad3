#include "resources/pdfkorrin3/numbering.h"
#include "tools-app/controls/previews/text_sample_preview.h"
#include "tools-app/model/text/name_macros.h"
#include "tools-app/panels/numbering/numbering_dialog.h"
#include "tools-app/panels/setup_dialogs.h"
#include "tools-app/panels/text/font_dialog.h"

namespace {

// The arrows stop there; any start can be typed.
constexpr IntRange kStartArrows = {0, 16959};

class CNumberingPage final : public CNumberingDialog {
 public:
  CNumberingPage(CSettingsTree& settings, NumberingDraft& draft)
      : CNumberingDialog(IDD_NUMBERING, draft), settings_(settings) {}

  bool Run() {
    numbering_.Load(settings_, true);
    numbering_.Normalize();
    if (RunModal() == IDOK) Store();
    return stored_;
  }

 private:
  void InitControls() override {
    fields_.IndexChoice(IDC_NUMBERING_POSITION, &numbering_.position,
                        {L"Top of Page (Header)", L"Bottom of Page (Footer)"});
    fields_.IndexChoice(IDC_LIVE_ALIGN, &numbering_.align, {L"Left", L"Center", L"Right"});
    BindPageRanges(&numbering_.ranges_kind, &numbering_.ranges_text);
    fields_.Text(IDC_LIVE_TEXT, &numbering_.text);
    BindMacros(kMacrosForNumbering);
    fields_.Int(IDC_NUMBERING_START, &numbering_.start_at, kAnyTypedInt, kStartArrows);
    fields_.Check(IDC_NUMBERING_ON_FIRST, &numbering_.show_on_first);
    Item(IDC_LIVE_GLOBAL).SetChecked(numbering_.mode == SettingsScope::kGlobal);
    BindPagePreview();
    sample_.Subclass(Item(IDC_LIVE_SAMPLE));
    sample_.Update(&numbering_.style, &numbering_.font, nullptr, TextSampleMode::kSingleLine);
    RefreshPreview();
  }

  void OnEdited(int id) override {
    if (id == IDC_LIVE_FONT) Ui_RunFontDialog(&numbering_.style, &numbering_.font);
    if (id == IDC_NUMBERING_CORRECTIONS) Ui_RunNumberingCorrections(draft_);
    if (id == IDC_LIVE_GLOBAL) SwitchScope();
    if (id == IDC_NUMBERING_CORRECTIONS || id == IDC_LIVE_GLOBAL) ShowFields();
    CLiveDialog::OnEdited(id);
  }

  // What was shown goes to the scope that it came from.
  void SwitchScope() {
    Store();
    numbering_.mode =
        IsItemChecked(IDC_LIVE_GLOBAL) ? SettingsScope::kGlobal : SettingsScope::kPrivate;
    numbering_.Load(settings_, false);
    numbering_.Normalize();
  }

  void Store() {
    CNumberingSettings stored;
    stored.Load(settings_, true);
    stored.Normalize();
    if (stored.IsEqual(numbering_)) return;
    numbering_.Save(settings_);
    stored_ = true;
  }

  void RefreshPreview() override {
    CNumberingDialog::RefreshPreview();
    sample_.SetSampleText(numbering_.display_text);
    sample_.Refresh();
  }

  CSettingsTree& settings_;
  CTextSamplePreview sample_;
  bool stored_ = false;
};

}  // namespace

bool Ui_RunNumberingSetup(CSettingsTree& settings) {
  NumberingDraft draft(settings);
  return CNumberingPage(settings, draft).Run();
}
