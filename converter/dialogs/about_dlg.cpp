#include "converter/dialogs/about_dlg.h"

#include "resources/brenna2pdf/ids.h"
#include "ui/draw/drawing.h"
#include "ui/draw/icons.h"

namespace {

constexpr int kPictureSize = 128;
constexpr int kTitlePoints = 14;

}  // namespace

CAboutDlg::CAboutDlg() : CDialog(IDD_ABOUT) {}

void CAboutDlg::OnInit() {
  Item(IDC_ABOUT_PICTURE).Send(STM_SETICON, Ui_GetIcon(IDI_ABOUT, kPictureSize));
  title_font_ = Ui_CreateFont(kFaceArial, kTitlePoints, FW_BOLD);
  Item(IDC_ABOUT_TITLE).SetFont(title_font_.Get());
  home_.Attach(Item(IDC_ABOUT_HOME), L"https://www.morvane.example/");
  support_.Attach(Item(IDC_ABOUT_SUPPORT), L"https://www.morvane.example/support");
  SetInitialFocus(IDC_ABOUT_OK);
}

bool CAboutDlg::OnCommand(int id, int code) {
  return CDialog::OnCommand(id == IDC_ABOUT_OK ? IDOK : id, code);
}
