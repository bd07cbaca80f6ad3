#include "ui/dialog.h"

#include "ui/password_box.h"
#include "ui/translation.h"

namespace {

// A dialog procedure returns the answer to these; that to all others goes into DWLP_MSGRESULT.
bool IsAnsweredDirectly(UINT id) {
  return id == WM_INITDIALOG || id == WM_COMPAREITEM || id == WM_VKEYTOITEM ||
         id == WM_CHARTOITEM || id == WM_QUERYDRAGICON ||
         (id >= WM_CTLCOLORMSGBOX && id <= WM_CTLCOLORSTATIC);
}

}  // namespace

int CDialog::RunModal(HWND owner) {
  modal_ = true;
  initialized_ = false;
  ExpectWindow(this);
  const INT_PTR result =
      DialogBoxParamW(Ui_Module(), MAKEINTRESOURCEW(template_id_), owner, Procedure, 0);
  ExpectWindow(nullptr);
  return result < 0 ? IDCANCEL : static_cast<int>(result);
}

bool CDialog::CreateModeless(HWND parent) {
  modal_ = false;
  initialized_ = false;
  ExpectWindow(this);
  CreateDialogParamW(Ui_Module(), MAKEINTRESOURCEW(template_id_), parent, Procedure, 0);
  ExpectWindow(nullptr);
  return window_ != nullptr;
}

INT_PTR CDialog::Procedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam) {
  BindExpected(window);
  // Controls report while the template is still being built.
  const auto* dialog = static_cast<CDialog*>(FromHandle(window));
  if (dialog && !dialog->initialized_ && (id == WM_COMMAND || id == WM_NOTIFY || id == WM_SIZE)) {
    return FALSE;
  }
  const MessageResult result = Dispatch(window, {id, wparam, lparam});
  if (!result) return FALSE;
  if (IsAnsweredDirectly(id)) return *result;
  SetWindowLongPtrW(window, DWLP_MSGRESULT, *result);
  return TRUE;
}

bool CDialog::Initialize() {
  // Lets Tab reach the controls of nested dialogs.
  if (Style() & WS_CHILD) ModifyExStyle(0, WS_EX_CONTROLPARENT);

  texts_.clear();
  std::vector<CWindowRef> windows = Children();
  windows.emplace_back(window_);
  for (const CWindowRef& window : windows) {
    if (Ui_IsPasswordBox(window)) Ui_GuardPasswordBox(window);
    if (!Ui_HasTranslatableText(window)) continue;
    const std::wstring text = window.Text();
    if (!text.empty()) texts_.push_back({window, text, text});
  }
  TranslateTexts();

  initialized_ = true;
  OnInit();
  // A child dialog needs at least its template's room, whether or not it grows.
  if ((Style() & WS_CHILD) && !resizer_.MinimumSize().cx) resizer_.Init(window_, {});
  // A fixed-size window larger than the screen scrolls within it.
  if (!(Style() & WS_CHILD) && !resizer_.MinimumSize().cx) fit_.Init(window_);
  if (modal_) Center();
  if (focus_id_) Send(WM_NEXTDLGCTL, Item(focus_id_).Handle(), TRUE);
  return modal_ && !focus_id_;
}

// A multi-line edit takes Tab itself and asks its dialog for the next control; a nested dialog
// would keep the focus among its own controls, so the move runs through the whole window.
void CDialog::MoveFocusInWindow(bool backwards) const {
  const CWindowRef root = GetAncestor(window_, GA_ROOT);
  const CWindowRef next = GetNextDlgTabItem(root, GetFocus(), backwards);
  if (!next) return;
  if (root.IsOfClass(L"#32770")) return void(root.Send(WM_NEXTDLGCTL, next.Handle(), TRUE));
  next.Focus();
  if (next.Send(WM_GETDLGCODE) & DLGC_HASSETSEL) next.Send(EM_SETSEL, 0, -1);
}

void CDialog::Retranslate() { TranslateTexts(); }

void CDialog::TranslateTexts() {
  for (TemplateText& text : texts_) {
    std::wstring translated = Ui_Translate(text.english);
    if (translated == text.shown || text.window.Text() != text.shown) continue;
    text.shown = std::move(translated);
    text.window.SetText(text.shown);
  }
}

MessageResult CDialog::OnMessage(const WindowMessage& message) {
  if (fit_.OnMessage(message.id, message.wparam, message.lparam)) return 0;
  switch (message.id) {
    case WM_INITDIALOG:
      return Initialize();
    case WM_SIZE:
      if (message.wparam != SIZE_MINIMIZED) resizer_.Layout();
      break;
    case WM_CLOSE:
      // A multi-line edit takes Escape itself and closes its parent, which in a nested dialog is
      // not the box that the user sees: the box closes as on its Cancel button.
      if (const CWindowRef root = GetAncestor(window_, GA_ROOT);
          (Style() & WS_CHILD) && root.IsOfClass(L"#32770")) {
        root.Post(WM_CLOSE);
        return 0;
      }
      break;
    case WM_NEXTDLGCTL:
      if (!(Style() & WS_CHILD) || LOWORD(message.lparam)) break;
      MoveFocusInWindow(message.wparam != 0);
      return 0;
    case WM_GETMINMAXINFO:
      if (const SIZE minimum = resizer_.MinimumSize(); minimum.cx) {
        message.Record<MINMAXINFO>().ptMinTrackSize = {minimum.cx, minimum.cy};
        return 0;
      }
      break;
  }
  return CWindow::OnMessage(message);
}

bool CDialog::OnCommand(int id, int) {
  if (!modal_ || (id != IDOK && id != IDCANCEL)) return false;
  End(id);
  return true;
}

void CDialog::SetResizeRules(std::initializer_list<ResizeRule> rules) {
  resizer_.Init(window_, rules);
}

void CDialog::EnableItems(std::initializer_list<int> ids, bool enabled) const {
  for (int id : ids) Item(id).Enable(enabled);
}

void CDialog::ShowItems(std::initializer_list<int> ids, bool shown) const {
  for (int id : ids) Item(id).Show(shown);
}

int CDialog::CheckedIndex(std::initializer_list<int> ids) const {
  for (const int& id : ids) {
    if (Item(id).IsChecked()) return static_cast<int>(&id - ids.begin());
  }
  return -1;
}

void CDialog::CheckIndex(std::initializer_list<int> ids, int index) const {
  for (const int& id : ids) Item(id).SetChecked(&id - ids.begin() == index);
}
