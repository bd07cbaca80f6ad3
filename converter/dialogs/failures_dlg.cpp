#include "converter/dialogs/failures_dlg.h"

#include "base/text/string_util.h"
#include "converter/program_title.h"
#include "resources/brenna2pdf/ids.h"

CFailuresDlg::CFailuresDlg(WString list) : CDialog(IDD_FAILURES), list_(std::move(list)) {}

void CFailuresDlg::OnInit() {
  SetText(kProgramTitle);
  Item(IDC_FAILURES_ICON).Send(STM_SETICON, LoadIconW(nullptr, IDI_ERROR));
  // The list breaks its lines to its width, so that each reason is read without scrolling; a
  // blank line keeps one document's lines apart from the next.
  Item(IDC_FAILURES_LIST).SetText(Str_ReplaceAll(list_, L"\r\n", L"\r\n\r\n"));
  MessageBeep(MB_ICONERROR);
  SetInitialFocus(IDOK);
}
