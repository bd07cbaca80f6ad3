#pragma once

#include "ui/control.h"

// Shows one icon in a subclassed static control, which grows to hold it.
class CIconPicture : public CControl {
 public:
  static constexpr int kDefaultSize = 48;

  void SetIcon(int icon_id, int size = kDefaultSize);
  // The icon is not owned.
  void SetIcon(HICON icon, int size);

 protected:
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  HICON icon_ = nullptr;
  int size_ = 0;
};
