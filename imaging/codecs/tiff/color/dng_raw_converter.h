#pragma once

#include "imaging/codecs/tiff/color/tiff_color.h"
#include "imaging/codecs/tiff/container/tiff_directory.h"

// Maps the three 16-bit camera values of a LinearRaw pixel to linear sRGB, without white balance.
class CDngRawConverter {
 public:
  // The colour matrix may also be in `owner`, the directory that has this one as a SubIFD.
  ErrCode Setup(const CTiffDirectory& directory, const CTiffDirectory* owner);
  TiffBgr ToBgr(TiffVector camera, uint32_t x, uint32_t y) const;

 private:
  bool ReadLevels(const CTiffDirectory& directory);

  uint32_t pattern_rows_ = 1;
  uint32_t pattern_columns_ = 1;
  std::vector<double> black_;  // the whole pattern of each sample in turn
  std::vector<double> white_;
  TiffMatrix transform_{};
};
