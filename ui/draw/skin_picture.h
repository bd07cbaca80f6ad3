#pragma once

#include <vector>

#include "ui/draw/canvas.h"
#include "ui/draw/skin_blend.h"

// A "PNG" resource that is blended as a frame over a face, around its middle.
class CSkinPicture {
 public:
  // The gray that leaves the face as it is.
  static constexpr int kNeutral = 235;

  // Read once and kept until the program ends; null when the resource cannot be read.
  static const CSkinPicture* Get(unsigned resource_id);

  SIZE Size() const { return size_; }
  // Corners and edges `slice` pixels deep over the whole canvas.
  void DrawFrame(const CCanvas& canvas, int slice, double opacity) const;

 private:
  bool Read(unsigned resource_id);

  SIZE size_ = {};
  std::vector<uint32_t> pixels_;
};
