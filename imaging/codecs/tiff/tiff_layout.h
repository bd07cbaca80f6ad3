#pragma once

#include <string>

#include "imaging/codecs/tiff/container/tiff_directory.h"
#include "imaging/core/image_types.h"

// How a directory's samples are arranged. A strip is a tile as wide as the image.
struct TiffLayout {
  static TiffLayout Parse(const CTiffDirectory& directory);

  // The samples as the compression scheme delivers them, which JPEG and LogLuv have a say in.
  TiffLayout Decoded() const;
  // Refuses sizes and sample counts that no page can have.
  ErrCode Check(uint64_t file_size) const;
  PagePixelType PixelType() const;
  // The colour model and samples, for a message that refuses them.
  std::string Describe() const;

  bool IsFax() const;
  bool IsJpeg() const;
  uint32_t Planes() const { return planar ? samples : 1; }
  uint32_t SamplesInTile() const { return planar ? 1 : samples; }
  // Of one row of one plane of a tile.
  size_t RowBytes() const;

  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t tile_width = 0;
  uint32_t tile_height = 0;
  uint32_t samples = 1;
  uint32_t bits = 1;  // of each sample; 0 when they differ
  bool planar = false;
  TiffSampleFormat sample_format = TiffSampleFormat::kUnsigned;
  uint32_t alpha_index = 0;  // 0: none
  bool premultiplied = false;
  uint32_t subsampling_x = 1;  // of YCbCr
  uint32_t subsampling_y = 1;
  ByteOrder order = ByteOrder::kLittle;
  TiffCompression compression = TiffCompression::kNone;
  TiffPhotometric photometric = TiffPhotometric::kWhiteIsZero;
};
