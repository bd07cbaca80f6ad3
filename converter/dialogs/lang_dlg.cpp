#include "converter/dialogs/lang_dlg.h"

#include "converter/program_title.h"

#include "lang/lang_manager.h"
#include "resources/brenna2pdf/ids.h"
#include "ui/folder_browser.h"
#include "ui/translation.h"

namespace {

enum Column { kIdColumn, kNameColumn };
constexpr int kIdColumnWidth = 80;

}  // namespace

CLangDlg::CLangDlg(const LanguageChoice& present)
    : CDialog(IDD_LANGUAGE), present_(present), choice_(present) {}

void CLangDlg::OnInit() {
  const CListView list(Item(IDC_LANGUAGE_LIST));
  list.AddExStyle(LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP | LVS_EX_GRIDLINES);
  list.InsertColumn(kIdColumn, Ui_Translate(L"Language ID"), kIdColumnWidth);
  list.InsertColumn(kNameColumn, Ui_Translate(L"Language Name"),
                    list.ClientRect().right - kIdColumnWidth);
  FillLanguages();
  SetInitialFocus(IDC_LANGUAGE_LIST);
}

bool CLangDlg::OnCommand(int id, int code) {
  if (id == IDC_LANGUAGE_BROWSE) {
    OnBrowse();
  } else if (id == IDOK && Item(IDC_LANGUAGE_FOLDER).HasFocus()) {
    Send(WM_NEXTDLGCTL, Item(IDOK).Handle(), TRUE);
  } else if (id == IDOK) {
    OnSelect();
  } else {
    return CDialog::OnCommand(id, code);
  }
  return true;
}

void CLangDlg::FillLanguages() {
  Item(IDC_LANGUAGE_FOLDER).SetText(choice_.folder);
  CLangManager languages;
  languages.FindFiles(choice_.folder, kConverterProductId);
  const CListView list(Item(IDC_LANGUAGE_LIST));
  list.Clear();
  for (const CLangFile& file : languages.Files()) {
    const uint32_t id = *file.Id();
    const int row = list.InsertRow(list.Count(), Str_Format(L"0x%x", id), id);
    list.SetCell(row, kNameColumn, file.Name());
    if (id == present_.id) list.Select(row);
  }
}

void CLangDlg::OnBrowse() {
  if (const auto folder = Ui_BrowseForFolder(window_, choice_.folder, {})) {
    choice_.folder = *folder;
    FillLanguages();
  }
}

void CLangDlg::OnSelect() {
  const CListView list(Item(IDC_LANGUAGE_LIST));
  if (list.Selection() < 0) {
    MessageBoxW(window_, Ui_Translate(L"Language is not selected.").c_str(), kProgramTitle.data(),
                MB_ICONERROR);
    return;
  }
  choice_.id = static_cast<uint32_t>(list.Data(list.Selection()));
  End(choice_ == present_ ? IDCANCEL : IDOK);
}
