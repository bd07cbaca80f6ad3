#pragma once

#include "pdf/writer/metafile/emf_bitmap.h"

// Joins the horizontal strips in which programs draw a large picture, since a viewer would show
// seams between them.
class CEmfStrips {
 public:
  bool IsEmpty() const { return strips_.empty(); }
  // Whether the picture touches the strips so far, and is of their kind and scale.
  bool Accepts(const EmfPicture& picture) const;
  void Add(EmfPicture picture) { strips_.push_back(std::move(picture)); }
  // Leaves no strips behind. The pixels are null when they could not be joined.
  EmfPicture Join();

 private:
  std::vector<EmfPicture> strips_;
};
