#pragma once

#include <memory>
#include <optional>

#include "ui/window_ref.h"

struct WindowMessage {
  // The position of a mouse message.
  POINT Point() const {
    return {static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
  }
  template <typename T>
  T& Record() const {
    return *reinterpret_cast<T*>(lparam);
  }
  bool IsMouse() const { return id >= WM_MOUSEFIRST && id <= WM_MOUSEWHEEL; }

  UINT id;
  WPARAM wparam;
  LPARAM lparam;
};

// A handler's answer; kUnhandled lets the default processing run.
using MessageResult = std::optional<LRESULT>;
inline constexpr std::nullopt_t kUnhandled = std::nullopt;

inline constexpr DWORD kHiddenChildStyle = WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN;
inline constexpr DWORD kChildStyle = kHiddenChildStyle | WS_VISIBLE;

// An object that receives the messages of one window, which it creates or subclasses. Either may
// go first, also inside a handler: the object destroys a window that it created, but by then its
// overrides no longer run. Use an object only on its window's thread.
class CWindow : public CWindowRef {
 public:
  struct CreateParams {
    HWND parent = nullptr;
    RECT bounds = {};
    DWORD style = kChildStyle;
    DWORD ex_style = 0;
    int id = 0;
    const wchar_t* text = nullptr;
    // A system class to build on, such as WC_LISTVIEWW; null gives a plain window.
    const wchar_t* window_class = nullptr;
  };

  CWindow() = default;
  CWindow(const CWindow&) = delete;
  CWindow& operator=(const CWindow&) = delete;
  virtual ~CWindow();

  bool CreateWith(const CreateParams& params);
  // A child of the class that WindowClass names.
  bool CreateChild(HWND parent, const RECT& bounds = {}, int id = 0, DWORD style = kChildStyle);
  // Takes the place, id and tab position of a dialog's placeholder control, which is destroyed.
  bool CreateInPlaceOf(CWindowRef placeholder, DWORD style = kChildStyle);
  // Fails when the window already has an object.
  bool Subclass(HWND window);
  void Destroy();

  // The object of a window of this thread, or null.
  static CWindow* FromHandle(HWND window);

 protected:
  // Sees every message and calls the handlers below. An override ends by calling its base.
  virtual MessageResult OnMessage(const WindowMessage& message);

  // The window has been created or subclassed.
  virtual void OnCreate() {}
  virtual void OnDestroy() {}
  virtual void OnSize(SIZE /*client*/) {}
  virtual void OnTimer(UINT_PTR /*id*/) {}
  // Returns whether the command was handled.
  virtual bool OnCommand(int /*id*/, int /*code*/) { return false; }
  virtual MessageResult OnNotify(NMHDR& /*header*/) { return kUnhandled; }
  // A WM_NOTIFY, WM_COMMAND or WM_DRAWITEM of this window that its parent did not handle.
  virtual MessageResult OnReflected(const WindowMessage& /*message*/) { return kUnhandled; }
  // The window is gone and no handler is running: the object may delete itself.
  virtual void OnFinalMessage() {}
  virtual const wchar_t* WindowClass() const { return nullptr; }

  // Runs the default processing now, for a handler that acts after it.
  LRESULT Default(const WindowMessage& message);
  LRESULT ForwardToParent(const WindowMessage& message) const;

  void StartTimer(UINT_PTR id, UINT milliseconds);
  void StopTimer(UINT_PTR id);
  // Calls OnTimer once after the delay; calling again before that starts the delay anew.
  void Defer(UINT_PTR id, UINT milliseconds);

 private:
  friend class CDialog;
  struct Binding;

  static std::shared_ptr<Binding>& BindingOf(HWND window);
  static LRESULT CALLBACK PlainProcedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK SubclassProcedure(HWND window, UINT id, WPARAM wparam, LPARAM lparam);
  static MessageResult Dispatch(HWND window, const WindowMessage& message);
  // The next new window of this thread with one of our procedures belongs to `object`.
  static void ExpectWindow(CWindow* object);
  static void BindExpected(HWND window);
  void Bind(HWND window, WNDPROC previous, bool owned);

  std::shared_ptr<Binding> binding_;
  std::vector<UINT_PTR> deferred_;
};
