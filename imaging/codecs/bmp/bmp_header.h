#pragma once

#include "imaging/core/dib_rows.h"

constexpr ErrCode Codec_BmpError(ErrCommon code) {
  return Err_Make(ErrFacilityId::kFormatBmp, code);
}

// All that stands before the pixels of a BMP file.
struct BmpHeader {
  // Knows the headers of OS/2 and those of Windows up to version 5.
  ErrCode Read(CStream& stream);
  Bytes Serialize(uint32_t pixel_bytes) const;

  uint32_t width = 0;
  uint32_t height = 0;
  DibLayout layout;
  int32_t pixels_per_metre_x = 0;
  int32_t pixels_per_metre_y = 0;
  uint32_t colors_used = 0;
  Palette palette{};
  uint32_t pixel_offset = 0;
};

bool Codec_HasBmpHeader(CStream& stream);
