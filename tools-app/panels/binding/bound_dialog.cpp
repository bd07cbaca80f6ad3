#include "tools-app/panels/binding/bound_dialog.h"

#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/refused_field_texts.h"

namespace {

bool IsEdit(CWindowRef control, int code) {
  if (control.IsOfClass(WC_EDITW)) return code == EN_CHANGE;
  if (control.IsOfClass(WC_COMBOBOXW)) return code == CBN_SELCHANGE || code == CBN_EDITCHANGE;
  return control.IsOfClass(WC_BUTTONW) && code == BN_CLICKED;
}

}  // namespace

void CBoundDialog::Retranslate() {
  CAppDialog::Retranslate();
  fields_.Retranslate();
}

void CBoundDialog::OnInit() {
  const CScopedQuietEdits quiet;
  for (const int id : {IDC_SECOND_PROMPT, IDC_THIRD_PROMPT, IDC_FOURTH_PROMPT}) {
    if (Item(id).IsOfClass(WC_STATICW)) Caption(id);
  }
  if (Style() & WS_CHILD) {
    SetResizeRules({{IDC_PROMPT, kSizeX},
                    {IDC_SECOND_PROMPT, kSizeX},
                    {IDC_THIRD_PROMPT, kSizeX},
                    {IDC_FOURTH_PROMPT, kSizeX}});
  }
  InitControls();
  ShowFields();
}

bool CBoundDialog::OnCommand(int id, int code) {
  if (id == IDOK) {
    fields_.Collect();
    if (NamesRefusedText()) return true;
  }
  if (id == IDOK || id == IDCANCEL) return CAppDialog::OnCommand(id, code);
  if (!Ui_EditNotificationsEnabled() || !IsEdit(Item(id), code)) return false;
  OnEdited(id);
  UpdateControls();
  return true;
}

MessageResult CBoundDialog::OnNotify(NMHDR& header) {
  if (fields_.OnSpin(header)) return TRUE;
  return CAppDialog::OnNotify(header);
}

// What a modal dialog edits is taken when it closes, and no run is left to name a text typed in it,
// or in a page of it, that is no number: the dialog names it by its field, in the run's sentence,
// and stays open.
bool CBoundDialog::NamesRefusedText() const {
  return !(Style() & WS_CHILD) && Ui_NameRefusedFieldText(*this);
}

bool Ui_NameRefusedFieldText(CWindowRef dialog) {
  for (const CRefusedFieldTexts::Refusal& refused : App_GetRefusedFieldTexts().All()) {
    if (!IsChild(dialog, refused.window)) continue;
    App_AskMessageText(kBoxError | kBoxOk,
                       App_DescribeFailure(refused.field, kErrAppTypedTextRefused));
    CWindowRef(refused.window).Focus();
    return true;
  }
  return false;
}

void CBoundDialog::ShowFields() {
  fields_.Show();
  UpdateControls();
}

void CBoundDialog::EnableRange(int first_id, int last_id, bool enabled) const {
  for (const CWindowRef& control : Range(first_id, last_id)) control.Enable(enabled);
}

void CBoundDialog::ShowRange(int first_id, int last_id, bool shown) const {
  for (const CWindowRef& control : Range(first_id, last_id)) control.Show(shown);
}

void CBoundDialog::AnchorRangeToBottom(int first_id, int last_id) {
  anchored_ = Range(first_id, last_id);
  first_height_ = ClientRect().bottom;
}

void CBoundDialog::OnSize(SIZE client) {
  if (anchored_.empty()) return;
  const int offset = std::max<int>(client.cy - first_height_, 0);
  const int step = offset - std::exchange(anchored_offset_, offset);
  for (const CWindowRef& control : anchored_) {
    const RECT bounds = control.Bounds();
    SetWindowPos(control, nullptr, bounds.left, bounds.top + step, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS);
  }
}

std::vector<CWindowRef> CBoundDialog::Range(int first_id, int last_id) const {
  std::vector<CWindowRef> controls;
  for (CWindowRef control = Item(first_id); control; control = GetWindow(control, GW_HWNDNEXT)) {
    const bool past_last = !controls.empty() && controls.back().Id() == last_id;
    if (!past_last || control.IsOfClass(UPDOWN_CLASSW)) controls.push_back(control);
    if (past_last) break;
  }
  return controls;
}
