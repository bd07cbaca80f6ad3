#include "tools-app/controls/info_pane/collapsible_pane.h"

#include "tools-app/controls/pickers/popup_placement.h"
#include "ui/draw/drawing.h"
#include "ui/translation.h"

namespace {

constexpr RECT kFirstBounds = {0, 0, 220, 190};
constexpr POINT kSmallestPopup = {100, 100};
constexpr POINT kLargestPopup = {500, 600};
constexpr int kPopupOverhang = 48;
constexpr int kPopupBorder = 3;
constexpr int kFrameTop = 8;
// Far enough for the frame's corners to fall outside the box.
constexpr int kOpenEnd = 14;
constexpr int kCaptionLeft = 20;
constexpr ULONGLONG kSameClickTime = 500;

COLORREF FrameColor() { return Ui_DarkenColor(Ui_FaceColor(), 45); }

}  // namespace

// The pane without its caption, in a border by whose free edges the user sizes it.
class CCollapsiblePane::CPopupPane : public CInfoPane {
 public:
  CPopupPane(CCollapsiblePane& box, FileContent content, CGuardedItemArray* list)
      : CInfoPane(content, list), box_(box) {}

 private:
  RECT InnerRect() const override { return Rect_Inset(ClientRect(), kPopupBorder, kPopupBorder); }
  void DrawFrame(HDC dc, const RECT& client) override {
    Ui_DrawFrame3D(dc, client, FrameColor(), FrameColor());
  }

  LRESULT HitTest(POINT point) const {
    const RECT inner = InnerRect();
    const bool right = point.x >= inner.right;
    if (box_.side_ == Side::kAbove && point.y < inner.top) return right ? HTTOPRIGHT : HTTOP;
    if (box_.side_ == Side::kBelow && point.y >= inner.bottom)
      return right ? HTBOTTOMRIGHT : HTBOTTOM;
    return right ? HTRIGHT : HTCLIENT;
  }

  MessageResult OnMessage(const WindowMessage& message) override {
    switch (message.id) {
      case WM_ACTIVATE:
        if (LOWORD(message.wparam) == WA_INACTIVE) box_.OnPopupDeactivated();
        break;
      // Only a window with a sizing frame can be sized; ours takes no room.
      case WM_NCCALCSIZE:
        return 0;
      case WM_NCACTIVATE:
        return TRUE;
      case WM_NCHITTEST:
        return HitTest(ToClient(message.Point()));
      case WM_GETMINMAXINFO:
        message.Record<MINMAXINFO>().ptMinTrackSize = kSmallestPopup;
        message.Record<MINMAXINFO>().ptMaxTrackSize = kLargestPopup;
        return 0;
    }
    return CInfoPane::OnMessage(message);
  }

  CCollapsiblePane& box_;
};

CCollapsiblePane::CCollapsiblePane(FileContent content, CGuardedItemArray* list)
    : pane_(std::make_unique<CPopupPane>(*this, content, list)) {}

CCollapsiblePane::~CCollapsiblePane() { Destroy(); }

void CCollapsiblePane::SetCurrentItem(CItemNode* item, bool force, bool wait) {
  pane_->SetCurrentItem(item, force, wait);
  Invalidate();
}

void CCollapsiblePane::Retranslate() {
  pane_->Retranslate();
  Invalidate();
}

void CCollapsiblePane::OnCreate() {
  pane_->SetNotifyWindow(Parent());
  pane_->CreateWith({.parent = window_,
                     .bounds = kFirstBounds,
                     .style = WS_POPUP | WS_THICKFRAME | WS_CLIPCHILDREN,
                     .ex_style = WS_EX_TOOLWINDOW});
}

void CCollapsiblePane::OnDestroy() { pane_->Destroy(); }

void CCollapsiblePane::ShowDropDown(bool show) {
  if (show == IsOpen() || !pane_->Handle()) return;
  Invalidate();
  if (!show) {
    side_ = Side::kClosed;
    const bool had_focus = pane_->HasFocus() || IsChild(*pane_, GetFocus());
    pane_->Show(false);
    if (had_focus) Focus();
    return;
  }
  const RECT box = ScreenRect();
  const SIZE last = Rect_Size(pane_->ScreenRect());
  const RECT place =
      Ui_PlacePopup(window_, {std::max<int>(last.cx, Rect_Width(box) + kPopupOverhang), last.cy});
  side_ = place.top < box.top ? Side::kAbove : Side::kBelow;
  SetWindowPos(*pane_, HWND_TOP, place.left, place.top + (side_ == Side::kAbove ? 1 : -1),
               Rect_Width(place), Rect_Height(place), SWP_SHOWWINDOW);
}

void CCollapsiblePane::OnPopupDeactivated() {
  if (!IsOpen()) return;
  POINT cursor;
  GetCursorPos(&cursor);
  if (Rect_Contains(ScreenRect(), cursor)) closed_under_cursor_at_ = GetTickCount64();
  // The focus is on its way elsewhere, and is left to go there.
  side_ = Side::kClosed;
  pane_->Show(false);
  Invalidate();
}

MessageResult CCollapsiblePane::OnMessage(const WindowMessage& message) {
  constexpr UINT kUnmoved = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER;
  switch (message.id) {
    case WM_SETCURSOR:
      SetCursor(LoadCursorW(nullptr, IDC_HAND));
      return TRUE;
    case WM_WINDOWPOSCHANGING:
      if ((message.Record<WINDOWPOS>().flags & kUnmoved) != kUnmoved) ShowDropDown(false);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      // A click on the box arrives only after it has deactivated, and so closed, the pop-up.
      const bool show = !IsOpen() && GetTickCount64() - closed_under_cursor_at_ > kSameClickTime;
      Focus();
      closed_under_cursor_at_ = 0;
      ShowDropDown(show);
      return 0;
    }
  }
  return CControl::OnMessage(message);
}

std::wstring CCollapsiblePane::SecondLine() const {
  if (static_caption_ || !pane_->GetCurrentItem()) return pane_->ItemName();
  return Ui_Translate(IsOpen() ? L"Click to hide..." : L"Click to show...");
}

void CCollapsiblePane::OnPaint(CCanvas& canvas, const RECT& client) {
  const COLORREF face = Ui_FaceColor();
  Ui_DrawPanel(canvas,
               {0, side_ == Side::kAbove ? -kOpenEnd : kFrameTop, client.right,
                client.bottom + (side_ == Side::kBelow ? kOpenEnd : 0)},
               {CLR_INVALID, CLR_INVALID, FrameColor()});
  const COLORREF accent = Ui_CaptionColor(IsEnabled());
  const COLORREF second = static_caption_ ? GetSysColor(COLOR_BTNTEXT) : Ui_DarkenColor(face, 125);
  Ui_FillRectangle(canvas, {kCaptionLeft - 14, kFrameTop, kCaptionLeft, kFrameTop + 1}, face);
  Ui_DrawPaneCaption(canvas, {kCaptionLeft, 0, client.right - 10, client.bottom}, pane_->Caption(),
                     accent, SecondLine(), Ui_MixColors(second, face, IsEnabled() ? 0 : 45));
  Ui_DrawArrowHead(
      canvas,
      IsOpen() ? POINT{kCaptionLeft - 12, kFrameTop - 2} : POINT{kCaptionLeft - 10, kFrameTop - 4},
      7, IsOpen() ? kDrawDown : kDrawRight, accent);
}
