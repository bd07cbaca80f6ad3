#include "tools-app/controls/info_pane/preview_picture.h"

#include "imaging/core/iqv_gdi.h"
#include "imaging/core/iqv_page.h"
#include "resources/pdfkorrin3/icons.h"
#include "tools-app/controls/file_list/file_type_cache.h"
#include "tools-app/model/geometry.h"
#include "ui/draw/drawing.h"

namespace {

constexpr int kNoItemIconSize = 48;
constexpr int kButtonSize = 32;
constexpr int kInset = 3;

}  // namespace

void CPreviewPicture::SetContent(std::shared_ptr<const PagePreview> page, HICON type_icon) {
  page_ = page && page->picture ? std::move(page) : nullptr;
  type_icon_ = type_icon;
  Invalidate();
}

RECT CPreviewPicture::ButtonRect() const {
  const RECT client = ClientRect();
  const RECT button = Rect_At(client.right - kButtonSize - 4, client.bottom - kButtonSize - 8,
                              kButtonSize, kButtonSize);
  return page_ && button.left > 4 && button.top > 0 ? button : RECT{};
}

MessageResult CPreviewPicture::OnMessage(const WindowMessage& message) {
  if (!message.IsMouse() && message.id != WM_MOUSELEAVE) return CControl::OnMessage(message);
  if (message.id == WM_MOUSEWHEEL) return kUnhandled;
  const bool hot = message.IsMouse() && Rect_Contains(ButtonRect(), message.Point());
  const bool pressed =
      hot && message.id != WM_LBUTTONUP && (pressed_ || message.id == WM_LBUTTONDOWN);
  if (hot && pressed_ && !pressed) Parent().PostCommand(kEditCommand);
  if (hot) TrackMouseLeave();
  if (hot != hot_ || pressed != pressed_) Invalidate();
  hot_ = hot;
  pressed_ = pressed;
  return 0;
}

void CPreviewPicture::OnPaint(CCanvas& canvas, const RECT& client) {
  Ui_FillRectangle(canvas, client, Ui_DarkenColor(Ui_FaceColor(), 50));
  if (!page_) {
    const int size = type_icon_ ? FileTypeEntry::kLargeSize : kNoItemIconSize;
    const RECT box = Rect_Centered(client, {size, size});
    Ui_DrawIconAlpha(canvas, {box.left, box.top}, size,
                     type_icon_ ? type_icon_ : Ui_GetIcon(IDI_OPEN_FILE, size));
    return;
  }
  PixelSize size = {};
  IQV_GetPageSize(page_->picture.get(), &size.width, &size.height);
  size = Tool_FitPixelSize(size, std::max(1L, client.right - 2 * kInset),
                           std::max(1L, client.bottom - 2 * kInset));
  IQV_DrawPageScaled(page_->picture.get(), canvas,
                     Rect_Centered(client, {size.width, size.height}));

  if (const RECT button = ButtonRect(); !Rect_IsEmpty(button)) {
    Ui_DrawIconAlpha(
        canvas, {button.left, button.top}, kButtonSize,
        Ui_GetIcon(hot_ && !pressed_ ? IDI_EDIT_IMAGE_HOT : IDI_EDIT_IMAGE, kButtonSize),
        hot_ ? 1 : 0.75);
  }
}
