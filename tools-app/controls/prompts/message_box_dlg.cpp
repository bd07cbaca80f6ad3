#include "tools-app/controls/prompts/message_box_dlg.h"

#include <array>

#include "base/win/resource.h"
#include "resources/pdfkorrin3/prompts.h"
#include "ui/translation.h"

namespace {

constexpr std::array kButtonIds = {IDC_BOX_LEFT, IDC_BOX_MIDDLE, IDC_BOX_RIGHT};
constexpr int kIconSize = 32;
constexpr int kCheckGap = 6;

struct Answer {
  const wchar_t* caption = nullptr;
  int result = 0;
};

struct BoxType {
  std::array<Answer, 3> buttons;
  // What Escape and the close box answer: Cancel where the box has it, OK where OK is its only
  // button, and nothing otherwise, so that a key cannot answer Abort or No for the user.
  int escape = 0;
};

BoxType TypeOf(unsigned flags) {
  constexpr Answer ok = {L"OK", IDOK}, cancel = {L"Cancel", IDCANCEL}, retry = {L"Retry", IDRETRY},
                   yes = {L"Yes", IDYES}, no = {L"No", IDNO};
  switch (flags & 0xF) {
    case kBoxOkCancel:
      return {{Answer{}, ok, cancel}, IDCANCEL};
    case kBoxAbortRetryIgnore:
      return {{Answer{L"Abort", IDABORT}, retry, Answer{L"Ignore", IDIGNORE}}};
    case kBoxYesNoCancel:
      return {{yes, no, cancel}, IDCANCEL};
    case kBoxYesNo:
      return {{Answer{}, yes, no}};
    case kBoxRetryCancel:
      return {{Answer{}, retry, cancel}, IDCANCEL};
    default:
      return {{Answer{}, Answer{}, ok}, IDOK};
  }
}

struct Signal {
  int icon;
  UINT sound;
};

Signal SignalOf(unsigned flags) {
  switch (flags & 0xF0) {
    case kBoxQuestion:
      return {IDI_BOX_QUESTION, MB_ICONEXCLAMATION};
    case kBoxWarning:
      return {IDI_BOX_WARNING, MB_ICONEXCLAMATION};
    case kBoxInformation:
      return {IDI_BOX_INFORMATION, MB_ICONASTERISK};
    case kBoxError:
      return {IDI_BOX_ERROR, MB_ICONHAND};
    case kBoxStop:
      return {IDI_STOP, MB_ICONHAND};
    default:
      return {IDI_MESSAGE, 0};
  }
}

}  // namespace

CMessageBoxDlg::CMessageBoxDlg(unsigned flags, std::wstring text, std::wstring check_text,
                               bool checked)
    : CAppDialog(IDD_MESSAGE_BOX),
      flags_(flags),
      text_(Ui_Translate(text)),
      check_text_(Ui_Translate(check_text)),
      checked_(checked) {}

void CMessageBoxDlg::OnInit() {
  SetText(Str_LoadString(IDS_PROGRAM_TITLE));
  Item(IDC_BOX_TEXT).SetText(text_);
  Item(IDC_BOX_CHECK).SetText(check_text_);
  Item(IDC_BOX_CHECK).SetChecked(checked_);
  Item(IDC_BOX_CHECK).Show(!check_text_.empty());
  const Signal signal = SignalOf(flags_);
  Picture(IDC_PROMPT_ICON).SetIcon(signal.icon, kIconSize);
  if (signal.sound) MessageBeep(signal.sound);
  SetUpButtons();
  FitToText();
  // Without an answer for Escape the close box is greyed, as it has none either.
  if (!TypeOf(flags_).escape) {
    EnableMenuItem(GetSystemMenu(window_, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  }
}

void CMessageBoxDlg::SetUpButtons() {
  const BoxType type = TypeOf(flags_);
  std::vector<int> shown;
  for (size_t i = 0; i < kButtonIds.size(); ++i) {
    const CWindowRef button = Item(kButtonIds[i]);
    button.Show(type.buttons[i].caption);
    if (!type.buttons[i].caption) continue;
    button.SetText(Ui_Translate(type.buttons[i].caption));
    shown.push_back(kButtonIds[i]);
  }
  const size_t wanted = flags_ >> 8 & 0xF;
  const int default_id = shown[wanted < shown.size() ? wanted : 0];
  Send(DM_SETDEFID, default_id);
  SetInitialFocus(default_id);
}

void CMessageBoxDlg::FitToText() {
  const CWindowRef label = Item(IDC_BOX_TEXT);
  const SIZE room = Rect_Size(label.Bounds());
  const CClientDc dc(window_);
  const CScopedSelect font(dc, label.Font());
  const SIZE needed = Ui_MeasureText(dc, text_, room.cx);
  const SIZE outer = Rect_Size(ScreenRect());
  const int check_height =
      check_text_.empty() ? 0 : Rect_Height(Item(IDC_BOX_CHECK).Bounds()) + kCheckGap;
  // The buttons stay on the screen, however long the text.
  const auto growth = [](long wanted, long limit) { return std::max(0L, std::min(wanted, limit)); };
  const int dx = growth(needed.cx - room.cx, GetSystemMetrics(SM_CXFULLSCREEN) - outer.cx);
  const int dy =
      growth(needed.cy - room.cy, GetSystemMetrics(SM_CYFULLSCREEN) - outer.cy - check_height);

  label.Resize({room.cx + dx, room.cy + dy});
  const auto move = [&](int id, int x, int y) {
    Item(id).SetBounds(Rect_Moved(Item(id).Bounds(), x, y));
  };
  move(IDC_BOX_CHECK, 0, dy);
  for (int id : kButtonIds) move(id, dx, dy + check_height);
  Resize({outer.cx + dx, outer.cy + dy + check_height});
}

bool CMessageBoxDlg::OnCommand(int id, int) {
  const BoxType type = TypeOf(flags_);
  if (id == IDCANCEL) {
    if (type.escape) End(type.escape);
    return true;
  }
  for (size_t i = 0; i < kButtonIds.size(); ++i) {
    if (id != kButtonIds[i]) continue;
    checked_ = Item(IDC_BOX_CHECK).IsChecked();
    End(type.buttons[i].result);
  }
  return true;
}
