#include "tools-app/controls/basic/icon_picture.h"

#include <algorithm>

#include "ui/draw/icons.h"

void CIconPicture::SetIcon(int icon_id, int size) { SetIcon(Ui_GetIcon(icon_id, size), size); }

void CIconPicture::SetIcon(HICON icon, int size) {
  icon_ = icon;
  size_ = size;
  const RECT client = ClientRect();
  if (client.right < size || client.bottom < size) Resize({size, size});
  Invalidate();
}

void CIconPicture::OnPaint(CCanvas& canvas, const RECT& client) {
  const LRESULT brush = Parent().Send(WM_CTLCOLORSTATIC, static_cast<HDC>(canvas), window_);
  if (brush) FillRect(canvas, &client, reinterpret_cast<HBRUSH>(brush));
  Ui_DrawIconAlpha(canvas, {}, size_, icon_);
}
