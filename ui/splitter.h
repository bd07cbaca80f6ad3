#pragma once

#include <array>

#include "ui/control.h"

// Two child windows with a bar between them that the user drags. Commands and notifications of
// the panes go on to the splitter's parent.
class CSplitter : public CControl {
 public:
  enum class Direction { kSideBySide, kStacked };
  // Which pane keeps its size when the splitter's own changes.
  enum class Anchor { kFirst, kSecond, kProportional };
  static constexpr int kBarSize = 5;
  static constexpr int kCentered = -1;
  static constexpr int kBothPanes = -1;

  explicit CSplitter(Direction direction, Anchor anchor = Anchor::kFirst)
      : direction_(direction), anchor_(anchor) {}

  void SetPanes(HWND first, HWND second);
  // The size of the first pane.
  int Position() const;
  void SetPosition(int position);
  int SecondPaneSize() const { return Room() - Position(); }
  // Also before the splitter has a size, given Anchor::kSecond.
  void SetSecondPaneSize(int size);
  void SetMinimumPaneSize(int size) { minimum_ = size; }
  // The first pane takes this much from the second whenever the room is short.
  void SetFirstPaneMinimum(int size) { first_minimum_ = size; }
  // Shows pane 0 or 1 alone, or kBothPanes.
  void SetSinglePane(int pane);
  void SetInteractive(bool interactive) { interactive_ = interactive; }
  void Layout();
  // What the panes need at the least, with the bar; WM_GETMINMAXINFO reports it.
  SIZE MinimumSize() const;

 protected:
  // The user has moved the bar.
  virtual void OnBarMoved() {}
  MessageResult OnMessage(const WindowMessage& message) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  bool IsStacked() const { return direction_ == Direction::kStacked; }
  int Along(POINT point) const { return IsStacked() ? point.y : point.x; }
  int Room() const;
  // Before the first pane's own minimum.
  int WantedPosition(int room) const;
  RECT Slice(int from, int to) const;
  bool CanDrag() const { return interactive_ && single_pane_ == kBothPanes; }

  Direction direction_;
  Anchor anchor_;
  std::array<CWindowRef, 2> panes_;
  // The anchored pane's size, or the first pane's share; negative while centred.
  double wanted_ = -1;
  int minimum_ = 0;
  int first_minimum_ = 0;
  int single_pane_ = kBothPanes;
  int grip_ = 0;
  bool interactive_ = true;
};
