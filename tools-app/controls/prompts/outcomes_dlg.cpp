#include "tools-app/controls/prompts/outcomes_dlg.h"

#include "base/win/resource.h"
#include "resources/pdfkorrin3/prompts.h"
#include "ui/translation.h"

namespace {

constexpr int kIconSize = 32;

// An edit control breaks lines only at "\r\n"; a blank line stands between two outcomes, as the
// error stream's reader sees them one by one.
std::wstring ListText(const std::vector<std::wstring>& lines) {
  std::wstring text;
  for (const std::wstring& line : lines) {
    if (!text.empty()) text += L"\r\n\r\n";
    for (wchar_t c : line) {
      if (c == L'\r') continue;
      if (c == L'\n') text += L'\r';
      text += c;
    }
  }
  return text;
}

}  // namespace

COutcomesDlg::COutcomesDlg(const std::vector<std::wstring>& lines, bool failed)
    : CAppDialog(IDD_OUTCOMES), text_(ListText(lines)), failed_(failed) {}

void COutcomesDlg::OnInit() {
  SetText(Str_LoadString(IDS_PROGRAM_TITLE));
  Item(IDC_OUTCOMES_LIST).SetText(text_);
  Picture(IDC_PROMPT_ICON).SetIcon(failed_ ? IDI_BOX_ERROR : IDI_BOX_WARNING, kIconSize);
  MessageBeep(failed_ ? MB_ICONHAND : MB_ICONEXCLAMATION);
  Send(DM_SETDEFID, IDC_BOX_RIGHT);
  SetInitialFocus(IDC_BOX_RIGHT);
}

bool COutcomesDlg::OnCommand(int id, int) {
  if (id == IDC_BOX_RIGHT || id == IDCANCEL || id == IDOK) End(IDOK);
  return true;
}
