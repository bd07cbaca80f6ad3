#include "tools-app/controls/basic/icon_picture.h"

#include "imaging/core/iqv_gdi.h"
#include "ui/draw/drawing.h"
#include "ui/draw/icons.h"

void CIconPicture::SetIcon(int icon_id, int size) { SetIcon(Ui_GetIcon(icon_id, size), size); }

void CIconPicture::SetIcon(HICON icon, int size) {
  icon_ = icon;
  size_ = size;
  picture_ = nullptr;
  Fit({size, size});
}

void CIconPicture::SetPicture(CImagePage* page) {
  int32_t width = 0;
  int32_t height = 0;
  if (Err_Failed(IQV_GetPageSize(page, &width, &height))) page = nullptr;
  picture_ = page;
  icon_ = nullptr;
  Fit({width, height});
}

void CIconPicture::Fit(SIZE size) {
  const RECT client = ClientRect();
  if (client.right < size.cx || client.bottom < size.cy) Resize(size);
  Invalidate();
}

void CIconPicture::OnPaint(CCanvas& canvas, const RECT& client) {
  const LRESULT brush = Parent().Send(WM_CTLCOLORSTATIC, static_cast<HDC>(canvas), window_);
  if (brush) {
    FillRect(canvas, &client, reinterpret_cast<HBRUSH>(brush));
  } else {
    Ui_FillRectangle(canvas, client, GetSysColor(COLOR_3DFACE));
  }
  if (picture_) {
    IQV_DrawPage(picture_, canvas, 0, 0, client.right, client.bottom);
  } else {
    Ui_DrawIconAlpha(canvas, {}, size_, icon_);
  }
}
