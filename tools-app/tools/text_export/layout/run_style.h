#pragma once

#include <compare>
#include <memory>

#include "base/io/stream.h"
#include "tools-app/tools/text_export/layout/text_box.h"

enum RunStyleFlags : uint32_t {
  kRunAllCaps = 0x20,
  kRunSmallCaps = 0x40,
  kRunItalic = 0x80,
  kRunBold = 0x100,
  kRunRaised = 0x200,
};

// A small file is held in memory; a larger one waits in a temporary file, so that a picture costs
// the memory of its rows and of a buffer whatever its size.
struct EncodedPicture {
  bool is_jpeg = false;  // otherwise PNG
  int32_t width = 0;     // pixels
  int32_t height = 0;
  Bytes file;
  std::shared_ptr<CStream> spilled;  // when set, holds the file in place of `file`

  int64_t FileSize() const { return spilled ? spilled->GetSize() : std::ssize(file); }
};

struct PlacedPicture {
  std::shared_ptr<const EncodedPicture> image;
  TextBox box;
  TextBox wrap;  // up to the nearest text on each side
};

// How a stretch of a run looks. The page's layout owns one of each, so equal styles have one
// address.
struct CRunStyle {
  int font = 0;   // in the output's tables
  int color = 0;  // of outlined text the stroke's
  uint32_t flags = 0;
  bool outlined = false;
  double size = 0;  // points
  double horizontal_scale = 100;
  double rise = 0;
  double space = 0;  // the advance of the face's space, points; 0 where it is not known
  PlacedPicture* picture = nullptr;

  auto operator<=>(const CRunStyle&) const = default;
};
