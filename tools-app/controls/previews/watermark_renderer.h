#pragma once

#include "imaging/core/iqv_types.h"
#include "tools-app/model/records/watermark_item.h"
#include "ui/draw/canvas.h"

// Draws a watermark onto the picture of a sheet of A3 paper.
class CWatermarkRenderer {
 public:
  static constexpr SIZE kPaper = {842, 1191};  // points

  // The canvas is the whole sheet. False when the watermark has nothing to show.
  bool Render(const WatermarkValues& watermark, CCanvas& sheet);

 private:
  bool RenderImage(const WatermarkValues& watermark, CCanvas& sheet);
  void LoadPicture(const WString& file);

  // The last file's picture, reduced, and its size before that.
  WString file_;
  ImagePagePtr picture_;
  SIZE picture_size_ = {};
};
