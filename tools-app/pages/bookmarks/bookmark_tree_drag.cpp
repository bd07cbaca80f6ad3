#include "tools-app/pages/bookmarks/bookmark_tree.h"
#include "ui/draw/icons.h"

namespace {

constexpr UINT_PTR kAutoScrollTimer = 260;
constexpr UINT kAutoScrollDelay = 100;
constexpr int kWidestImage = 200;
constexpr int kMostImageRows = 10;
// Holds the chevron that says that the image is cut on this side.
constexpr int kStripSize = 10;
constexpr double kImageOpacity = 0.95;
// Keeps the image clear of the drop mark under the pointer.
constexpr int kImageOffset = 12;
constexpr COLORREF kMarkColor = RGB(0, 0, 255);

POINT PointerPosition() {
  POINT position = {};
  GetCursorPos(&position);
  return position;
}

// The image lies on the screen, so it has to go while the window under it is painted.
class CHiddenDragImage {
 public:
  explicit CHiddenDragImage(CWindowRef window) : window_(window) {
    ImageList_DragShowNolock(FALSE);
  }
  ~CHiddenDragImage() {
    window_.Redraw();
    ImageList_DragShowNolock(TRUE);
  }

 private:
  CWindowRef window_;
};

}  // namespace

void CBookmarkTree::BeginDrag() {
  press_.reset();
  CScopedImageList image = CreateDragImage();
  if (!image || !ImageList_BeginDrag(image.Get(), 0, -kImageOffset, -kImageOffset)) return;
  SetCapture(*this);
  drag_image_ = std::move(image);
  const POINT pointer = PointerPosition();
  ImageList_DragEnter(nullptr, pointer.x, pointer.y);
}

CScopedImageList CBookmarkTree::CreateDragImage() {
  const auto selection = outline_.Selection();
  if (selection.empty()) return {};
  const int rows = std::min(static_cast<int>(selection.size()), kMostImageRows);
  int width = 0;
  for (int i = 0; i < rows; ++i)
    width = std::max(width, Rect_Width(RectsOf(selection[i]->order).whole));
  const unsigned cut_sides =
      (width > kWidestImage ? kDrawRight : 0u) | (std::ssize(selection) > rows ? kDrawDown : 0u);
  const RECT shown = {0, 0, std::min(width, kWidestImage), rows * painter_.RowHeight()};
  const RECT whole = {0, 0, shown.right + (cut_sides & kDrawRight ? kStripSize : 0),
                      shown.bottom + (cut_sides & kDrawDown ? kStripSize : 0)};

  CCanvas canvas(Rect_Size(whole));
  Ui_FillRectangle(canvas, whole, kColorWhite);
  Ui_DrawDragFrame(canvas, cut_sides, whole, kColorBlack);
  IntersectClipRect(canvas, 0, 0, shown.right, shown.bottom);
  for (int i = 0; i < rows; ++i) {
    const RECT row = RectsOf(selection[i]->order).whole;
    SetWindowOrgEx(canvas, row.left, row.top - i * painter_.RowHeight(), nullptr);
    painter_.DrawRow(canvas, outline_.Rows()[selection[i]->order],
                     CBookmarkRowPainter::Plate::kNone);
  }
  const CScopedBitmap bitmap = Ui_CreateScaledBitmap(canvas.DetachBitmap().Get(), kImageOpacity);
  CScopedImageList image(ImageList_Create(whole.right, whole.bottom, ILC_COLOR32 | ILC_MASK, 1, 0));
  if (!image || ImageList_AddMasked(image.Get(), bitmap.Get(), kColorWhite) < 0) return {};
  return image;
}

void CBookmarkTree::DragOver(POINT client) {
  const POINT screen = ToScreen(client);
  ImageList_DragMove(screen.x, screen.y);
  const POINT content = ToContent(client);
  BookmarkDropTarget target;
  if (Rect_Contains(ClientRect(), client)) {
    target.row = painter_.RowAt(content.y) < 0 ? BookmarkDropTarget::kTopBand : HitTest(content);
    target.as_child = outline_.HasRow(target.row) && content.x > RectsOf(target.row).text.left;
  }
  if (!outline_.CanDrop(target)) target = {};
  if (target == drop_target_) return;
  const CHiddenDragImage hidden(*this);
  drop_target_ = target;
  Defer(kAutoScrollTimer, kAutoScrollDelay);
}

void CBookmarkTree::OnTimer(UINT_PTR id) {
  if (id != kAutoScrollTimer || !drag_image_ || !outline_.HasRow(drop_target_.row)) return;
  const LONG before = ScrollOffset().y;
  {
    const CHiddenDragImage hidden(*this);
    EnsureVisible(drop_target_.row, painter_.RowHeight() / 2);
  }
  if (ScrollOffset().y != before) DragOver(ToClient(PointerPosition()));
}

void CBookmarkTree::EndDrag() {
  press_.reset();
  drop_target_ = {};
  if (!drag_image_) return;
  ImageList_DragLeave(nullptr);
  ImageList_EndDrag();
  drag_image_.Reset();
  if (GetCapture() == Handle()) ReleaseCapture();
  Invalidate();
}

void CBookmarkTree::DrawDropMark(HDC dc) {
  constexpr int kMargin = CBookmarkRowPainter::kMargin;
  RECT line = {kMargin, kMargin / 2, ScrollSize().cx, kMargin / 2 + 1};
  if (outline_.HasRow(drop_target_.row)) {
    const auto rects = RectsOf(drop_target_.row);
    line = {drop_target_.as_child ? rects.text.left - 2 : rects.whole.left, rects.whole.bottom,
            rects.whole.right, rects.whole.bottom + 1};
  } else if (drop_target_.row != BookmarkDropTarget::kTopBand) {
    return;
  }
  Ui_FillRectangle(dc, line, kMarkColor);
  Ui_FillRectangle(dc, Rect_At(line.left, line.top - 1, 2, 3), kMarkColor);
}
