#pragma once

#include "base/error.h"
#include "base/types.h"

// Where the font engine puts the stream objects of a font.
class CFontOutput {
 public:
  // Writes one object and gives its number. `entries` are the dictionary's lines, such as
  // "/Length1 9000" or "/Subtype /Type1C"; the output compresses `data` and adds Filter and Length.
  virtual ErrCode WriteFontStream(std::string_view entries, ByteSpan data, int* object_number) = 0;

 protected:
  ~CFontOutput() = default;
};
