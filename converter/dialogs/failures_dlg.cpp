#include "converter/dialogs/failures_dlg.h"

#include "converter/program_title.h"
#include "resources/brenna2pdf/ids.h"

CFailuresDlg::CFailuresDlg(WString list) : CDialog(IDD_FAILURES), list_(std::move(list)) {}

void CFailuresDlg::OnInit() {
  SetText(kProgramTitle);
  Item(IDC_FAILURES_ICON).Send(STM_SETICON, LoadIconW(nullptr, IDI_ERROR));
  Item(IDC_FAILURES_LIST).SetText(list_);
  MessageBeep(MB_ICONERROR);
  SetInitialFocus(IDOK);
}
