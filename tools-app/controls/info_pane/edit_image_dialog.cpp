#include "tools-app/controls/info_pane/edit_image_dialog.h"

#include "imaging/core/iqv_gdi.h"
#include "resources/pdfkorrin3/icons.h"
#include "resources/pdfkorrin3/lists.h"
#include "ui/draw/drawing.h"

namespace {

constexpr UINT_PTR kLoadTimer = 0x1111;
// The dialog shows first.
constexpr UINT kLoadDelay = 150;
constexpr SIZE kFirstSize = {640, 480};

constexpr std::pair<int, int> kButtonIcons[] = {{IDC_IMAGE_FLIP_HORIZONTAL, IDI_FLIP_HORIZONTAL},
                                                {IDC_IMAGE_FLIP_VERTICAL, IDI_FLIP_VERTICAL},
                                                {IDC_IMAGE_ROTATE_LEFT, IDI_ROTATE_LEFT},
                                                {IDC_IMAGE_ROTATE_RIGHT, IDI_ROTATE_RIGHT}};

std::optional<RECT> last_bounds;

ErrCode Apply(CImagePage* page, int button) {
  if (button == IDC_IMAGE_FLIP_HORIZONTAL) return IQV_FlipPage(page, ImgFlip::kHorizontal);
  if (button == IDC_IMAGE_FLIP_VERTICAL) return IQV_FlipPage(page, ImgFlip::kVertical);
  return IQV_RotatePage90(
      page, button == IDC_IMAGE_ROTATE_LEFT ? ImgTurn::kCounterClockwise : ImgTurn::kClockwise);
}

}  // namespace

void CEditImageDialog::CImageView::SetPage(CImagePageItem& item) {
  item.ReadPixelSize();
  page_ = item.GetPage();
  SetScrollSize({item.width, item.height});
}

void CEditImageDialog::CImageView::OnPaint(CCanvas& canvas, const RECT& client) {
  Ui_FillRectangle(canvas, client, Ui_DarkenColor(Ui_FaceColor(), 50));
  if (!page_) return;
  const RECT place = Rect_Centered(
      client, {std::min(ScrollSize().cx, client.right), std::min(ScrollSize().cy, client.bottom)});
  IQV_DrawPage(page_, canvas, place.left, place.top, Rect_Width(place), Rect_Height(place),
               ScrollOffset().x, ScrollOffset().y);
}

CEditImageDialog::CEditImageDialog(CImagePageItem& page)
    : CAppDialog(IDD_EDIT_IMAGE), page_(page) {}

void CEditImageDialog::OnInit() {
  for (const auto& [button, icon] : kButtonIcons) Button(button).SetIcon(icon);
  progress_.CreateInPlaceOf(Item(IDC_IMAGE_PROGRESS));
  view_.CreateInPlaceOf(Item(IDC_IMAGE_VIEW));
  SetResizeRules(
      {{IDCANCEL, kMoveX}, {IDC_IMAGE_PROGRESS, kSizeX}, {IDC_IMAGE_VIEW, kSizeX | kSizeY}});
  Resize(kFirstSize);
  Defer(kLoadTimer, kLoadDelay);
}

MessageResult CEditImageDialog::OnMessage(const WindowMessage& message) {
  // By now the dialog has been centred.
  if (message.id == WM_SHOWWINDOW && message.wparam && last_bounds) SetBounds(*last_bounds);
  return CAppDialog::OnMessage(message);
}

void CEditImageDialog::OnTimer(UINT_PTR /*id*/) {
  page_.AddUse(true);
  page_.SetProgressCallback([this](ProgressKind kind, uint32_t value) {
    progress_.Follow(kind, value);
    UpdateWindow(progress_);
    return true;
  });
  loaded_ = page_.DecodePage();
  page_.SetProgressCallback({});
  progress_.Reset();
  if (loaded_) return view_.SetPage(page_);
  page_.ReleaseUse(false);
}

void CEditImageDialog::Edit(int button) {
  if (!loaded_ || !page_.MarkEdited()) return;
  modified_ |= Err_Succeeded(Apply(page_.GetPage(), button));
  view_.SetPage(page_);
}

void CEditImageDialog::Close() {
  if (!IsZoomed(window_)) last_bounds = ScreenRect();
  view_.Destroy();
  // An edited page stays in memory all the same.
  if (std::exchange(loaded_, false)) page_.ReleaseUse(false);
  End(modified_ ? IDOK : IDCANCEL);
}

bool CEditImageDialog::OnCommand(int id, int /*code*/) {
  if (id == IDCANCEL) Close();
  if (id >= IDC_IMAGE_FLIP_HORIZONTAL && id <= IDC_IMAGE_ROTATE_RIGHT) Edit(id);
  return true;
}
