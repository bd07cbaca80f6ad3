#pragma once

#include "imaging/core/frame_buffer.h"

// The drawing of a vector page. It never changes, so pages share it.
class CVectorPicture {
 public:
  virtual ~CVectorPicture() = default;

  // Draws on white, stretched over all of a buffer of 32 bits a pixel; every pixel is opaque.
  virtual ErrCode Render(CFrameBuffer* rows) const = 0;
};
