#include "tools-app/shell/frame/main_frame.h"

#include "base/win/resource.h"
#include "resources/pdfkorrin3/frame.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/settings/app_util.h"
#include "tools-app/shell/frame/frame_placement.h"
#include "tools-app/shell/preferences/preferences_dialog.h"
#include "ui/draw/icons.h"
#include "ui/mnemonics.h"

namespace {

constexpr LONG kSmallestWidth = 256;
constexpr int kExitCodeClosed = 1;

constexpr std::pair<int, UINT> kEditCommands[] = {
    {ID_EDIT_CLEAR, WM_CLEAR}, {ID_EDIT_COPY, WM_COPY}, {ID_EDIT_CUT, WM_CUT},
    {ID_EDIT_PASTE, WM_PASTE}, {ID_EDIT_UNDO, EM_UNDO},
};

bool IsPushButton(CWindowRef window) {
  if (!window.IsOfClass(L"Button") || !window.IsEnabled()) return false;
  const LONG type = GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK;
  return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_OWNERDRAW;
}

// As a dialog asks before it takes Escape: a list dropped down or a drag under way keeps it.
bool TakesKeyItself(CWindowRef window, MSG& message) {
  const LRESULT code = window.Send(WM_GETDLGCODE, message.wParam, &message);
  return code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
}

}  // namespace

CMainFrame::CMainFrame(CToolRegistry& tools, PageFactory make_pages)
    : command_bar_(
          IDD_COMMAND_BAR,
          {{IDC_SELECT_TOOL, IDI_PROGRAM, false, [this] { SelectTool(ToolId::kSelectWizard); }},
           {IDC_PREFERENCES, IDI_PREFERENCES, true, [this] { ShowPreferences(); }},
           {IDC_SHOW_HELP, IDI_HELP, true, [] { App_OpenHelp(); }}}),
      host_(tools, std::move(make_pages), [this](ToolId id) {
        command_bar_.Button(IDC_SELECT_TOOL).SetLatched(id == ToolId::kSelectWizard);
      }) {}

bool CMainFrame::Open(int show_command) {
  const CSettingsTree& settings = App_GetSettings();
  const ByteSpan stored = settings.GetBinary(kKeyApplicationInterfaceFrameBounds);
  restored_bounds_ = App_PlaceFrame(stored, CWindowRef(GetDesktopWindow()).ScreenRect());
  if (!CreateWith({.bounds = restored_bounds_,
                   .style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                   .ex_style = WS_EX_APPWINDOW,
                   .text = Str_LoadString(IDS_PROGRAM_TITLE).c_str()})) {
    return false;
  }
  OnSize(Rect_Size(ClientRect()));
  SelectTool(ToolId::kSelectWizard);
  const bool maximized =
      !stored.empty() && settings.GetBool(kKeyApplicationInterfaceFrameMaximized);
  ShowWindow(window_, maximized ? SW_SHOWMAXIMIZED : show_command);
  return true;
}

void CMainFrame::OnCreate() {
  Send(WM_SETICON, ICON_BIG, Ui_GetIcon(IDI_PROGRAM, 32));
  Send(WM_SETICON, ICON_SMALL, Ui_GetIcon(IDI_PROGRAM, 16));
  accelerators_ = LoadAcceleratorsW(Ui_Module(), MAKEINTRESOURCEW(IDR_MAIN_KEYS));
  requests_.emplace(window_);
  command_bar_.CreateModeless(window_);
  command_bar_.Show();
  host_.CreateChild(window_);
}

void CMainFrame::OnDestroy() {
  CSettingsTree& settings = App_GetSettings();
  settings.SetBinary(kKeyApplicationInterfaceFrameBounds,
                     {reinterpret_cast<const uint8_t*>(&restored_bounds_), sizeof(RECT)});
  settings.SetInt(kKeyApplicationInterfaceFrameMaximized, IsZoomed(window_) != FALSE);
  host_.CloseTool();
  requests_.reset();
  PostQuitMessage(kExitCodeClosed);
}

void CMainFrame::OnSize(SIZE client) {
  const int bar_height = command_bar_.Height();
  command_bar_.SetBounds({0, 0, client.cx, bar_height});
  host_.SetBounds({0, bar_height, client.cx, client.cy});
}

void CMainFrame::RememberBounds() {
  if (!(Style() & (WS_MINIMIZE | WS_MAXIMIZE))) restored_bounds_ = ScreenRect();
}

void CMainFrame::ShowPreferences() {
  CPreferencesDialog([this] {
    command_bar_.Retranslate();
    host_.Retranslate();
  }).RunModal(window_);
}

bool CMainFrame::OnCommand(int id, int) {
  for (const auto& [command, message] : kEditCommands) {
    if (command != id) continue;
    CWindowRef(GetFocus()).Send(message);
    return true;
  }
  return false;
}

MessageResult CMainFrame::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_CLOSE:
      if (App_PostponeClose() || !host_.MayLeaveTool()) return 0;
      break;
    case WM_WINDOWPOSCHANGED:
      RememberBounds();
      break;
    case WM_GETMINMAXINFO: {
      // No smaller than the bars, with a strip of the page between them.
      RECT smallest = {0, 0, kSmallestWidth, command_bar_.Height() + host_.SmallestHeight()};
      AdjustWindowRectEx(&smallest, Style(), FALSE, ExStyle());
      message.Record<MINMAXINFO>().ptMinTrackSize = {kSmallestWidth, Rect_Height(smallest)};
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(message.wparam) == WA_INACTIVE && IsChild(window_, GetFocus())) {
        last_focus_ = GetFocus();
      }
      break;
    case WM_SETFOCUS:
      if (IsWindowVisible(last_focus_)) last_focus_.Focus();
      return 0;
  }
  return CControl::OnMessage(message);
}

bool CMainFrame::PreTranslateMessage(MSG& message) {
  const CWindowRef target = message.hwnd;
  // The frame is no dialog of the system's, which would find the control of an access key.
  if (message.message == WM_SYSCHAR)
    return target.TopLevel() == window_ && Ui_PressMnemonic(window_, LOWORD(message.wParam));
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  if (target.TopLevel() != window_) return false;
  if (TranslateAcceleratorW(window_, accelerators_, &message)) return true;
  if (message.message != WM_KEYDOWN) return false;
  // Escape on a page is the wizard's Cancel button, as a dialog's is its Cancel button.
  if (message.wParam == VK_ESCAPE && IsWindowEnabled(window_) && !TakesKeyItself(target, message)) {
    return host_.PressCancel();
  }
  // Tab runs through the whole frame; the arrows stay within their own dialog.
  if (message.wParam == VK_TAB) return IsDialogMessageW(window_, &message);
  // Enter presses a push button that has the focus, as Space does and as in a dialog.
  if (message.wParam == VK_RETURN && IsPushButton(target)) {
    target.Send(BM_CLICK);
    return true;
  }
  return message.wParam >= VK_LEFT && message.wParam <= VK_DOWN && target.Parent() &&
         target.Parent().IsOfClass(L"#32770") && IsDialogMessageW(target.Parent(), &message);
}
