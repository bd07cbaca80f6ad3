#include "tools-app/pages/hyperlinks/text_search_dialog.h"

#include "base/text/string_util.h"
#include "resources/pdfkorrin3/text_search.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/panels/binding/bound_dialog.h"
#include "tools-app/settings/refused_field_texts.h"
#include "tools-app/settings/setting_rule.h"
#include "ui/fields.h"

namespace {

constexpr int kWidthDecimals = 2;
constexpr double kWidthStep = 0.1;

}  // namespace

bool Ui_HasUrlScheme(std::wstring_view address) {
  const size_t colon = address.find(L':');
  if (colon == 0 || colon == address.npos) return false;
  const WString scheme = Str_ToLower(address.substr(0, colon));
  const bool has_port = colon + 1 < address.size() && Str_IsDigit(address[colon + 1]);
  return !has_port &&
         scheme.find_first_not_of(L"abcdefghijklmnopqrstuvwxyz0123456789+-") == scheme.npos;
}

CTextSearchDialog::CTextSearchDialog(HyperlinkRule rule)
    : CAppDialog(IDD_TEXT_SEARCH_RULE), rule_(std::move(rule)) {}

CTextSearchDialog::~CTextSearchDialog() { App_GetRefusedFieldTexts().ForgetAll(this); }

void CTextSearchDialog::OnInit() {
  if (!rule_.text.empty()) SetText(Ui_Translate(L"Edit Text to Search"));
  Caption(IDC_SECOND_PROMPT);
  Item(IDC_RULE_TEXT).SetText(rule_.text);
  Item(IDC_RULE_HYPERLINK).SetText(rule_.hyperlink);
  color_.Attach(Item(IDC_RULE_COLOR));
  color_.SetColor(rule_.color);
  Ui_SetDlgItemReal(*this, IDC_RULE_WIDTH, rule_.width, kWidthDecimals);
  UpDown(IDC_RULE_WIDTH_SPIN).SetRange(-1, 1);
  Item(IDC_RULE_NO_DISPLAY).SetChecked(rule_.flags & HyperlinkRule::kDontDisplay);
  Item(IDC_RULE_NO_PRINT).SetChecked(rule_.flags & HyperlinkRule::kDontPrint);
}

bool CTextSearchDialog::OnCommand(int id, int code) {
  return (id == IDOK && !Accept()) || CAppDialog::OnCommand(id, code);
}

MessageResult CTextSearchDialog::OnNotify(NMHDR& header) {
  if (header.code != UDN_DELTAPOS) return kUnhandled;
  const double step = reinterpret_cast<NMUPDOWN&>(header).iDelta > 0 ? kWidthStep : -kWidthStep;
  // From the width typed, or from the rule's where the text is no number.
  const std::optional<double> typed =
      Set_ReadTypedNumber(Item(IDC_RULE_WIDTH).Text(), SettingKind::kReal);
  const double width = std::max(typed.value_or(rule_.width) + step, 0.0);
  Ui_SetDlgItemReal(*this, IDC_RULE_WIDTH, width, kWidthDecimals);
  return TRUE;
}

bool CTextSearchDialog::Accept() {
  rule_.text = Item(IDC_RULE_TEXT).Text();
  if (rule_.text.empty()) {
    App_MessageBoxF(kBoxWarning | kBoxOk, L"'Text' field can't be empty.");
    Item(IDC_RULE_TEXT).Focus();
    return false;
  }
  // Read as an options file reads a key's value, where "1,5" was read as 1 and "abc" as 0; a width
  // that is no number, or below nothing, is named by its field and the dialog stays open.
  const std::optional<double> width = Ui_ReadTypedField(
      this, Item(IDC_RULE_WIDTH), SettingKind::kReal, [](double number) { return number >= 0; });
  if (!width) return !Ui_NameRefusedFieldText(*this);
  rule_.hyperlink = Item(IDC_RULE_HYPERLINK).Text();
  if (!Ui_HasUrlScheme(rule_.hyperlink) &&
      App_MessageBoxF(kBoxQuestion | kBoxYesNo,
                      L"The target hyperlink doesn't begin with 'http://'. Do you want the prefix "
                      L"to be added automatically?") == IDYES) {
    rule_.hyperlink.insert(0, L"http://");
  }
  rule_.color = color_.GetShownColor();
  rule_.width = *width;
  rule_.flags = (Item(IDC_RULE_NO_DISPLAY).IsChecked() ? HyperlinkRule::kDontDisplay : 0) |
                (Item(IDC_RULE_NO_PRINT).IsChecked() ? HyperlinkRule::kDontPrint : 0);
  return true;
}
