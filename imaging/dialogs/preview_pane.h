#pragma once

#include <thread>

#include "imaging/core/iqv_types.h"
#include "ui/control.h"

// Shows the first page of an image file, which it decodes on a thread of its own, above a few
// facts and a check box that switches the preview off.
class CImagePreviewPane : public CControl {
 public:
  explicit CImagePreviewPane(bool enabled) : enabled_(enabled) {}

  void ShowFile(const WString& path);
  bool IsPreviewEnabled() const { return enabled_; }

 protected:
  void OnCreate() override;
  void OnDestroy() override { loader_ = {}; }
  bool OnCommand(int id, int code) override;
  void OnPaint(CCanvas& canvas, const RECT& client) override;

 private:
  struct Preview {
    ImagePagePtr page;
    WString facts;
  };

  static Preview Load(const WString& path, std::stop_token stop);
  RECT PictureFrame() const;

  bool enabled_;
  WString path_;
  CWindow switch_;
  Preview shown_;
  // The loader's until `loaded_ready_` is set.
  Preview loaded_;
  std::atomic<bool> loaded_ready_ = false;
  std::jthread loader_;
};
