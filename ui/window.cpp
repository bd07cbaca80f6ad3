#include "ui/window.h"

#include <unordered_map>
#include <utility>

// Outlives both the object and the window for as long as a handler is running.
struct CWindow::Binding {
  CWindow* object;
  WNDPROC previous;  // of a subclassed window
  bool owned;
  int depth = 0;
  bool window_gone = false;
};

namespace {

constexpr wchar_t kPlainClass[] = L"KorrinWindow";

thread_local CWindow* expected_object = nullptr;

// The map is never freed: static window objects may go after the thread's own variables.
template <typename Value>
std::unordered_map<HWND, Value>& ThreadWindows() {
  thread_local auto* windows = new std::unordered_map<HWND, Value>;
  return *windows;
}

ATOM RegisterPlainClass(WNDPROC procedure) {
  WNDCLASSW window_class = {};
  window_class.style = CS_DBLCLKS;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = Ui_Module();
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = kPlainClass;
  return RegisterClassW(&window_class);
}

HWND SenderOf(const WindowMessage& message) {
  switch (message.id) {
    case WM_NOTIFY:
      return message.Record<NMHDR>().hwndFrom;
    case WM_COMMAND:
      return reinterpret_cast<HWND>(message.lparam);
    case WM_DRAWITEM:
      return message.wparam ? message.Record<DRAWITEMSTRUCT>().hwndItem : nullptr;
    default:
      return nullptr;
  }
}

}  // namespace

CWindow::~CWindow() {
  if (!binding_) return;
  binding_->object = nullptr;
  if (binding_->owned) Destroy();
}

std::shared_ptr<CWindow::Binding>& CWindow::BindingOf(HWND window) {
  thread_local std::shared_ptr<Binding>* const none = new std::shared_ptr<Binding>;
  auto& windows = ThreadWindows<std::shared_ptr<Binding>>();
  const auto found = windows.find(window);
  return found == windows.end() ? *none : found->second;
}

CWindow* CWindow::FromHandle(HWND window) {
  const auto& binding = BindingOf(window);
  return binding ? binding->object : nullptr;
}

void CWindow::Bind(HWND window, WNDPROC previous, bool owned) {
  if (binding_) binding_->object = nullptr;
  window_ = window;
  binding_ = std::make_shared<Binding>(Binding{this, previous, owned});
  ThreadWindows<std::shared_ptr<Binding>>()[window] = binding_;
}

void CWindow::ExpectWindow(CWindow* object) { expected_object = object; }

void CWindow::BindExpected(HWND window) {
  if (expected_object && !BindingOf(window)) {
    std::exchange(expected_object, nullptr)->Bind(window, nullptr, true);
  }
}

bool CWindow::CreateWith(const CreateParams& params) {
  static const ATOM plain_class = RegisterPlainClass(PlainProcedure);
  if (window_ || !plain_class) return false;

  if (!params.window_class) ExpectWindow(this);
  const HWND window = CreateWindowExW(
      params.ex_style, params.window_class ? params.window_class : kPlainClass, params.text,
      params.style, params.bounds.left, params.bounds.top, Rect_Width(params.bounds),
      Rect_Height(params.bounds), params.parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(params.id)), Ui_Module(), nullptr);
  ExpectWindow(nullptr);
  if (window && params.window_class && Subclass(window)) binding_->owned = true;
  return window != nullptr;
}

bool CWindow::CreateChild(HWND parent, const RECT& bounds, int id, DWORD style) {
  return CreateWith({.parent = parent,
                     .bounds = bounds,
                     .style = style,
                     .id = id,
                     .window_class = WindowClass()});
}

bool CWindow::CreateInPlaceOf(CWindowRef placeholder, DWORD style) {
  if (!CreateChild(placeholder.Parent(), placeholder.Bounds(), placeholder.Id(), style)) {
    return false;
  }
  SetWindowPos(window_, placeholder, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  DestroyWindow(placeholder);
  return true;
}

bool CWindow::Subclass(HWND window) {
  if (window_ || FromHandle(window)) return false;
  // An earlier object may have left our procedure in place.
  const auto& earlier = BindingOf(window);
  const auto previous =
      earlier ? earlier->previous
              : reinterpret_cast<WNDPROC>(SetWindowLongPtrW(
                    window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(SubclassProcedure)));
  if (!previous) return false;
  Bind(window, previous, false);
  OnCreate();
  return true;
}

void CWindow::Destroy() {
  if (window_) DestroyWindow(window_);
}

LRESULT CWindow::PlainProcedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam) {
  BindExpected(window);
  const MessageResult result = Dispatch(window, {id, wparam, lparam});
  return result ? *result : DefWindowProcW(window, id, wparam, lparam);
}

LRESULT CWindow::SubclassProcedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam) {
  const auto& binding = BindingOf(window);
  const WNDPROC previous = binding ? binding->previous : DefWindowProcW;
  const MessageResult result = Dispatch(window, {id, wparam, lparam});
  return result ? *result : CallWindowProcW(previous, window, id, wparam, lparam);
}

MessageResult CWindow::Dispatch(HWND window, const WindowMessage& message) {
  const std::shared_ptr<Binding> binding = BindingOf(window);
  if (!binding) return kUnhandled;

  ++binding->depth;
  MessageResult result = binding->object ? binding->object->OnMessage(message) : kUnhandled;
  if (!result) {
    if (CWindow* sender = FromHandle(SenderOf(message))) result = sender->OnReflected(message);
  }
  --binding->depth;

  if (message.id == WM_NCDESTROY) {
    ThreadWindows<std::shared_ptr<Binding>>().erase(window);
    binding->window_gone = true;
    if (binding->object) binding->object->window_ = nullptr;
  }
  if (binding->window_gone && binding->depth == 0 && binding->object) {
    CWindow* object = std::exchange(binding->object, nullptr);
    object->binding_.reset();
    object->OnFinalMessage();
  }
  return result;
}

MessageResult CWindow::OnMessage(const WindowMessage& message) {
  switch (message.id) {
    case WM_CREATE:
      OnCreate();
      break;
    case WM_DESTROY:
      OnDestroy();
      break;
    case WM_SIZE:
      if (message.wparam != SIZE_MINIMIZED) OnSize(Rect_Size(ClientRect()));
      break;
    case WM_TIMER:
      if (std::erase(deferred_, message.wparam)) KillTimer(window_, message.wparam);
      OnTimer(message.wparam);
      break;
    case WM_COMMAND:
      if (OnCommand(LOWORD(message.wparam), HIWORD(message.wparam))) return 0;
      break;
    case WM_NOTIFY:
      return OnNotify(message.Record<NMHDR>());
  }
  return kUnhandled;
}

LRESULT CWindow::Default(const WindowMessage& message) {
  const WNDPROC previous = binding_ && binding_->previous ? binding_->previous : DefWindowProcW;
  return CallWindowProcW(previous, window_, message.id, message.wparam, message.lparam);
}

LRESULT CWindow::ForwardToParent(const WindowMessage& message) const {
  return Parent().Send(message.id, message.wparam, message.lparam);
}

void CWindow::StartTimer(UINT_PTR id, UINT milliseconds) {
  std::erase(deferred_, id);
  if (window_) SetTimer(window_, id, milliseconds, nullptr);
}

void CWindow::StopTimer(UINT_PTR id) {
  if (window_) KillTimer(window_, id);
}

void CWindow::Defer(UINT_PTR id, UINT milliseconds) {
  StartTimer(id, milliseconds);
  deferred_.push_back(id);
}
