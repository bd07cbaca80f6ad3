#pragma once

#include "tools-app/controls/thumbnails/thumbnail_painter.h"
#include "ui/scroll_view.h"

// UiNotify codes, all in NotifyPhase::kAfter.
enum ThumbnailListCode : int {
  kThumbnailsLaidOut = -2201,
  kThumbnailsSetFocus = -2202,
  kThumbnailsKillFocus = -2203,
  kThumbnailsKeyUp = -2205,    // with the message's two parameters
  kThumbnailsChanged = -2207,  // documents or pages were moved, removed, cut or pasted
};

// Shows target documents with their pages, which the user rearranges by dragging and through a
// context menu with a clipboard of its own.
class CThumbnailList : public CScrollView {
 public:
  // The list stays the caller's: detach it with null before changing it. Documents without pages
  // are taken out of it.
  void SetSource(CItemArray* documents);
  void ClearSelection();
  void ReleaseClipboard() { editor_.ReleaseClipboard(); }
  void Retranslate() { Invalidate(); }

  const CThumbnailLayout& Layout() const { return layout_; }

 protected:
  void OnCreate() override;
  void OnDestroy() override { ReleaseClipboard(); }
  void OnSize(SIZE /*client*/) override { UpdateMetrics(); }
  void OnTimer(UINT_PTR id) override;
  bool OnCommand(int id, int code) override;
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  // What the held mouse button is doing.
  enum class Gesture { kNone, kPendingClick, kArrow, kThumb, kBand, kDrag };

  void UpdateMetrics();
  void Relayout();
  void FinishEdit(bool changed);
  void SetExpanded(int group, bool expanded);
  void ToggleExpanded(int group) { SetExpanded(group, !layout_[group].expanded); }
  void Select(ThumbnailPlace place, CThumbnailSelection::Mode mode);
  bool IsOnePageSelected() const {
    return selection_.HasPages() && selection_.Indexes().size() == 1;
  }
  void SelectAllFromOneSource();
  void OnKeyDown(UINT key);
  void OnContextMenu(POINT screen);
  void AdjustContextMenu(HMENU menu) const;

  void OnLButtonDown(POINT point, WPARAM keys, bool double_click);
  void PressItem(CThumbnailSelection::Mode mode, bool double_click);
  void PressScrollBar();
  void OnMouseMove(POINT point);
  void OnLButtonUp(POINT point, WPARAM keys);
  void BeginGesture(Gesture gesture);
  void BeginDrag();
  void EndGesture();
  void Track(bool scrolled);
  bool AutoScroll();
  RECT Band() const;

  CDocumentEditor editor_;
  CThumbnailLayout layout_;
  CThumbnailSelection selection_;
  CThumbnailPainter painter_{editor_, layout_, selection_};
  int text_height_ = 0;
  // The documents of the layout, which keep their scroll positions through an edit.
  std::vector<CWeakNode> shown_documents_;

  Gesture gesture_ = Gesture::kNone;
  ThumbnailHit pressed_;
  POINT anchor_ = {};   // of the press, in content coordinates
  POINT pointer_ = {};  // in client coordinates
  int thumb_grip_ = 0;
  std::optional<ULONGLONG> scrolling_since_;
  ThumbnailDropTarget drop_target_;
  CScopedImageList drag_image_;
};
