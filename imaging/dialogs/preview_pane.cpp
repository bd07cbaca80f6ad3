#include "imaging/dialogs/preview_pane.h"

#include "imaging/codecs/iqv_image.h"
#include "imaging/core/iqv_gdi.h"
#include "ui/common_controls.h"
#include "ui/draw/drawing.h"
#include "ui/translation.h"

namespace {

constexpr int kSwitchId = 1;
constexpr int kLoadedCommand = 2;
constexpr int kSwitchHeight = 20;
constexpr int kFactsHeight = 48;
constexpr int kPictureInset = 4;

}  // namespace

void CImagePreviewPane::OnCreate() {
  switch_.CreateWith({.parent = window_,
                      .bounds = {0, 0, ClientRect().right, kSwitchHeight},
                      .style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX,
                      .id = kSwitchId,
                      .text = Ui_Translate(L"Preview").c_str(),
                      .window_class = WC_BUTTONW});
  switch_.SetFont(Font());
  switch_.SetChecked(enabled_);
}

CImagePreviewPane::Preview CImagePreviewPane::Load(const WString& path, std::stop_token stop) {
  Preview preview;
  ImagePtr image;
  int32_t pages = 0;
  if (Err_Failed(IQV_CreateImage(&image))) return preview;
  IQV_SetImageProgress(image.get(), [&](ProgressKind, uint32_t) { return !stop.stop_requested(); });
  if (Err_Failed(IQV_OpenImageFile(image.get(), path)) ||
      Err_Failed(IQV_GetPageCount(image.get(), &pages)) ||
      Err_Failed(IQV_GetPage(image.get(), 0, &preview.page))) {
    return {};
  }
  IQV_SetPageProgress(preview.page.get(), {});
  int32_t width = 0, height = 0, x_dpi = 0, y_dpi = 0;
  IQV_GetPageSize(preview.page.get(), &width, &height);
  IQV_GetPageDpi(preview.page.get(), &x_dpi, &y_dpi);
  preview.facts = Ui_Format(L"%d x %d pixels", width, height);
  if (x_dpi > 0) preview.facts += L"\n" + Ui_Format(L"%d x %d dpi", x_dpi, y_dpi);
  if (pages > 1) preview.facts += L"\n" + Ui_Format(L"%d pages", pages);
  return preview;
}

void CImagePreviewPane::ShowFile(const WString& path) {
  loader_ = {};
  loaded_ready_ = false;
  shown_ = {};
  path_ = path;
  Invalidate();
  if (!enabled_ || path.empty()) return;
  loader_ = std::jthread([this, path, pane = CWindowRef(window_)](std::stop_token stop) {
    loaded_ = Load(path, stop);
    loaded_ready_ = true;
    pane.PostCommand(kLoadedCommand);
  });
}

bool CImagePreviewPane::OnCommand(int id, int) {
  if (id == kSwitchId) {
    enabled_ = switch_.IsChecked();
    ShowFile(WString(path_));
  } else if (id == kLoadedCommand && loaded_ready_.exchange(false)) {
    shown_ = std::move(loaded_);
    Invalidate();
  }
  return true;
}

RECT CImagePreviewPane::PictureFrame() const {
  const RECT client = ClientRect();
  return {0, kSwitchHeight + 2, client.right, client.bottom - kFactsHeight};
}

void CImagePreviewPane::OnPaint(CCanvas& canvas, const RECT& client) {
  const RECT frame = PictureFrame();
  const COLORREF well = Ui_DarkenColor(Ui_FaceColor(), 25);
  Ui_DrawPanel(canvas, frame, {well, well, Ui_DarkenColor(well, 35)});
  int32_t width = 0, height = 0;
  if (Err_Failed(IQV_GetPageSize(shown_.page.get(), &width, &height)) || !width || !height) return;

  const RECT room = Rect_Inset(frame, kPictureInset, kPictureInset);
  const double scale =
      std::min({1.0, 1.0 * Rect_Width(room) / width, 1.0 * Rect_Height(room) / height});
  const RECT target = Rect_Centered(room, {std::max(1L, static_cast<LONG>(width * scale)),
                                           std::max(1L, static_cast<LONG>(height * scale))});
  Ui_FillRectangle(canvas, target, kColorWhite);
  IQV_DrawPageScaled(shown_.page.get(), canvas, target);
  Ui_DrawText(canvas, shown_.facts, {0, frame.bottom + 4, client.right, client.bottom},
              kTextWrapped | DT_CENTER, GetSysColor(COLOR_BTNTEXT));
}
