#include "tools-app/shell/preferences/language_page.h"

#include "resources/pdfkorrin3/frame.h"
#include "tools-app/settings/localizer.h"
#include "ui/translation.h"

namespace {

// Row 0 stands for the built-in texts.
int CurrentRow() { return Lang_GetManager().CurrentIndex() + 1; }

}  // namespace

CLanguagePage::CLanguagePage(std::function<void()> on_language_changed)
    : CAppDialog(IDD_LANGUAGES), on_language_changed_(std::move(on_language_changed)) {}

CListView CLanguagePage::List() const { return CListView(Item(IDC_LANGUAGE_LIST)); }

void CLanguagePage::OnInit() {
  const CListView list = List();
  bold_font_ = Ui_DeriveFont(list.Font(), FW_BOLD);
  list.AddExStyle(LVS_EX_FULLROWSELECT);
  list.InsertColumn(0, {}, 250);
  list.InsertColumn(1, {}, 100);
  list.InsertRow(0, {});
  for (const CLangFile& file : Lang_GetManager().Files()) {
    list.SetCell(list.InsertRow(list.Count(), file.Name()), 1,
                 Str_Format(L"0x%x", file.Id().value_or(0)));
  }
  Item(IDC_REGIONAL_SETTINGS).SetChecked(CLocalizer::Get().FollowsRegionalSettings());
  SetResizeRules(
      {{IDC_PROMPT, kSizeX}, {IDC_LANGUAGE_LIST, kSizeX | kSizeY}, {IDC_SET_LANGUAGE, kMoveY}});
  Retranslate();
}

void CLanguagePage::Retranslate() {
  CAppDialog::Retranslate();
  List().SetColumnTitle(0, Ui_Translate(L"Language Name"));
  List().SetColumnTitle(1, Ui_Translate(L"Lang ID"));
  List().SetCell(0, 0, Ui_Translate(L"<Default Language>"));
  List().Redraw();
  UpdateButtons();
}

bool CLanguagePage::CanSetDefault() const {
  const int row = List().Selection();
  return List().IsEnabled() && row >= 0 && row != CurrentRow();
}

void CLanguagePage::UpdateButtons() {
  List().Enable(!Item(IDC_REGIONAL_SETTINGS).IsChecked());
  Item(IDC_SET_LANGUAGE).Enable(CanSetDefault());
}

void CLanguagePage::SetAsDefault() {
  if (!CanSetDefault() || !CLocalizer::Get().SelectLanguageAt(List().Selection() - 1)) return;
  // The button is about to be disabled.
  List().Focus();
  on_language_changed_();
}

void CLanguagePage::FollowRegionalSettings(bool follow) {
  CLocalizer::Get().SetFollowsRegionalSettings(follow);
  if (follow) CLocalizer::Get().SelectByRegionalSettings();
  on_language_changed_();
}

bool CLanguagePage::OnCommand(int id, int code) {
  if (code != BN_CLICKED) return false;
  if (id == IDC_SET_LANGUAGE) SetAsDefault();
  if (id == IDC_REGIONAL_SETTINGS) FollowRegionalSettings(Item(id).IsChecked());
  return true;
}

MessageResult CLanguagePage::OnNotify(NMHDR& header) {
  if (header.idFrom != IDC_LANGUAGE_LIST) return kUnhandled;
  if (header.code == LVN_ITEMCHANGED) UpdateButtons();
  if (header.code == NM_DBLCLK) SetAsDefault();
  if (header.code != NM_CUSTOMDRAW) return kUnhandled;

  const auto& draw = reinterpret_cast<const NMCUSTOMDRAW&>(header);
  if (draw.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
  const bool current = static_cast<int>(draw.dwItemSpec) == CurrentRow();
  SelectObject(draw.hdc, current ? bold_font_.Get() : List().Font());
  return CDRF_NEWFONT;
}
