#pragma once

#include "base/progress.h"
#include "imaging/core/iqv_types.h"

// One page of an image file, reduced for showing.
struct PagePreview {
  static constexpr int32_t kLargestSide = 500;

  void Reduce(CImagePage* page);
  // Reads the file by itself, and so may run on any thread.
  void Decode(const WString& path, const ProgressCallback& progress);

  int index = 0;
  // With the page's properties. Null when the page cannot be decoded.
  ImagePagePtr picture;
  // Of the page itself.
  int32_t width = 0;
  int32_t height = 0;
};
