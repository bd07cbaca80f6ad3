// What the mouse does in a CThumbnailList. A gesture holds the capture from press to release.

#include <cmath>

#include "tools-app/controls/thumbnails/thumbnail_list.h"

namespace {

constexpr UINT_PTR kRepeatTimer = 261;
constexpr UINT kFirstRepeatDelay = 150;
constexpr UINT kRepeatDelay = 55;
constexpr double kDragThreshold = 6;
// How near to an edge the pointer scrolls the list, and a group's grid.
constexpr int kListEdge = 16;
constexpr int kGridEdge = 32;

// The keys held when the mouse message happened, which may differ from those held now.
CThumbnailSelection::Mode ModeOfMouseKeys(WPARAM keys) {
  return CThumbnailSelection::ModeOfKeys(keys & MK_SHIFT, keys & MK_CONTROL);
}

// -1 near the top, 1 near the bottom, else 0.
int EdgeDirection(int y, const RECT& area, int edge) {
  return y >= area.bottom - edge ? 1 : y < area.top + edge ? -1 : 0;
}

}  // namespace

void CThumbnailList::OnLButtonDown(POINT point, WPARAM keys, bool double_click) {
  EndGesture();
  Focus();
  pointer_ = point;
  anchor_ = ToContent(point);
  pressed_ = layout_.HitTest(anchor_);
  if (pressed_.part == ThumbnailPart::kMarker ||
      (pressed_.part == ThumbnailPart::kHeader && double_click)) {
    ToggleExpanded(pressed_.group);
  } else if (pressed_.part == ThumbnailPart::kHeader || pressed_.page >= 0) {
    PressItem(ModeOfMouseKeys(keys), double_click);
  } else if (pressed_.IsOnScrollBar()) {
    PressScrollBar();
  } else {
    selection_.Clear();
    BeginGesture(Gesture::kBand);
  }
}

void CThumbnailList::PressItem(CThumbnailSelection::Mode mode, bool double_click) {
  const ThumbnailPlace place = {pressed_.group, pressed_.page};
  const bool selected = selection_.Contains(place);
  if (double_click && selected && IsOnePageSelected()) return SelectAllFromOneSource();
  const bool plain = mode == CThumbnailSelection::Mode::kReplace;
  // A press on the selection may start a drag of all of it, so it selects only on release.
  if (!selected || !plain) Select(place, mode);
  anchor_ = ToContent(pointer_);
  if (plain && (selected || place.IsPage())) BeginGesture(Gesture::kPendingClick);
}

void CThumbnailList::PressScrollBar() {
  if (pressed_.part == ThumbnailPart::kScrollThumb) {
    thumb_grip_ = anchor_.y - layout_.ThumbRect(pressed_.group).top;
    BeginGesture(Gesture::kThumb);
  } else if (pressed_.part != ThumbnailPart::kScrollTrack) {
    BeginGesture(Gesture::kArrow);
    layout_.ScrollGroupRows(pressed_.group, pressed_.part == ThumbnailPart::kScrollUp ? -1 : 1);
  }
}

void CThumbnailList::OnMouseMove(POINT point) {
  pointer_ = point;
  const POINT content = ToContent(point);
  if (gesture_ == Gesture::kPendingClick &&
      std::hypot(content.x - anchor_.x, content.y - anchor_.y) > kDragThreshold) {
    BeginDrag();
  }
  if (gesture_ >= Gesture::kThumb) Track(false);
}

void CThumbnailList::OnLButtonUp(POINT point, WPARAM keys) {
  const Gesture gesture = gesture_;
  EndGesture();
  if (gesture == Gesture::kPendingClick)
    Select({pressed_.group, pressed_.page}, ModeOfMouseKeys(keys));
  if (gesture == Gesture::kDrag) {
    FinishEdit(editor_.Drop(selection_, selection_.FindDropTarget(layout_, ToContent(point))));
  }
}

void CThumbnailList::BeginGesture(Gesture gesture) {
  SetCapture(window_);
  gesture_ = gesture;
  StartTimer(kRepeatTimer, kFirstRepeatDelay);
  Invalidate();
}

void CThumbnailList::BeginDrag() {
  gesture_ = Gesture::kDrag;
  drag_image_ = painter_.BuildDragImage();
  // Beside the pointer, where it hides nothing of the drop marker.
  ImageList_BeginDrag(drag_image_.Get(), 0, -kListEdge, -kListEdge);
  const POINT screen = ToScreen(pointer_);
  ImageList_DragEnter(nullptr, screen.x, screen.y);
}

void CThumbnailList::EndGesture() {
  const Gesture gesture = std::exchange(gesture_, Gesture::kNone);
  if (gesture == Gesture::kNone) return;
  if (gesture == Gesture::kDrag) {
    ImageList_DragLeave(nullptr);
    ImageList_EndDrag();
  }
  drop_target_ = {};
  scrolling_since_.reset();
  StopTimer(kRepeatTimer);
  if (GetCapture() == window_) ReleaseCapture();
  Invalidate();
}

void CThumbnailList::Track(bool scrolled) {
  const POINT content = ToContent(pointer_);
  if (gesture_ == Gesture::kThumb) {
    layout_.ScrollGroupTo(pressed_.group,
                          layout_.RowFromThumbPosition(pressed_.group, content.y - thumb_grip_));
  }
  if (gesture_ == Gesture::kBand) selection_.SelectInBand(layout_, Band());
  if (gesture_ != Gesture::kDrag) return Invalidate();

  const POINT screen = ToScreen(pointer_);
  ImageList_DragMove(screen.x, screen.y);
  const ThumbnailDropTarget target = selection_.FindDropTarget(layout_, content);
  if (std::exchange(drop_target_, target) == target && !scrolled) return;
  // The drag image keeps a copy of what lies under it.
  ImageList_DragShowNolock(FALSE);
  Redraw();
  ImageList_DragShowNolock(TRUE);
}

void CThumbnailList::OnTimer(UINT_PTR /*id*/) {
  if (gesture_ == Gesture::kNone) return;
  StartTimer(kRepeatTimer, kRepeatDelay);
  if (gesture_ == Gesture::kArrow) {
    if (layout_.ScrollGroupRows(pressed_.group, pressed_.part == ThumbnailPart::kScrollUp ? -1 : 1))
      Invalidate();
  } else if (gesture_ >= Gesture::kBand && AutoScroll()) {
    Track(true);
  }
}

bool CThumbnailList::AutoScroll() {
  if (const int direction = EdgeDirection(pointer_.y, ClientRect(), kListEdge)) {
    if (!scrolling_since_) scrolling_since_ = GetTickCount64();
    // Ten lines faster with every second.
    const int lines = 1 + 10 * static_cast<int>((GetTickCount64() - *scrolling_since_) / 1000);
    const int before = ScrollOffset().y;
    ScrollBy(0,
             direction * lines * (CThumbnailLayout::kHeaderHeight + CThumbnailLayout::kGroupGap));
    if (ScrollOffset().y != before) return true;
  }
  scrolling_since_.reset();
  const POINT content = ToContent(pointer_);
  const ThumbnailHit hit = layout_.HitTest(content);
  return hit.part == ThumbnailPart::kGrid &&
         layout_.ScrollGroupRows(hit.group,
                                 EdgeDirection(content.y, layout_.GridRect(hit.group), kGridEdge));
}

RECT CThumbnailList::Band() const {
  const POINT corner = ToContent(pointer_);
  return {std::min(anchor_.x, corner.x), std::min(anchor_.y, corner.y),
          std::max(anchor_.x, corner.x), std::max(anchor_.y, corner.y)};
}
