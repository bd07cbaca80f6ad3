#pragma once

#include "imaging/core/iqv_types.h"
#include "ui/control.h"

// Shows one icon, or a picture, in a subclassed static control, which grows to hold it. The
// background is the parent's brush for statics, or the face colour when it gives none.
class CIconPicture : public CControl {
 public:
  static constexpr int kDefaultSize = 48;

  void SetIcon(int icon_id, int size = kDefaultSize);
  // The icon is not owned.
  void SetIcon(HICON icon, int size);
  // In place of the icon, at its own size. The page stays the caller's, and must last as long as
  // it is shown.
  void SetPicture(CImagePage* page);

 protected:
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  void Fit(SIZE size);

  HICON icon_ = nullptr;
  int size_ = 0;
  CImagePage* picture_ = nullptr;
};
