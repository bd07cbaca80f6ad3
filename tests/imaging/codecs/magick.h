#pragma once

// ImageMagick as a judge; for the native build only.

#include "tests/support/test_util.h"

inline Bytes Magick(ByteSpan file, const std::string& arguments,
                    const std::string& format = "rgba") {
  const CTempFolder folder;
  folder.Write("in", file);
  std::string output;
  EXPECT_EQ(folder.Run("convert in " + arguments + " " + format + ":out", &output), 0) << output;
  return folder.Read("out");
}

// ImageMagick cuts 16-bit samples to 8 bits where we round.
inline Bytes MagickRgba(ByteSpan file, const std::string& arguments = "") {
  const Bytes wide = Magick(file, arguments + " +repage -depth 16 -endian MSB");
  Bytes rgba;
  for (size_t i = 0; i < wide.size(); i += 2)
    rgba.push_back(((wide[i] << 8 | wide[i + 1]) + 128) / 257);
  return rgba;
}
