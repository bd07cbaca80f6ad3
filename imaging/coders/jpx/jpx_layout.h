#pragma once

#include "imaging/coders/jpx/jpx_codec.h"

enum class JpxColorModel { kGray, kRgb, kYcc, kCmyk };

// What the boxes and the SIZ segment say, read without the library.
struct JpxLayout {
  JpxHeader header;
  JpxColorModel model = JpxColorModel::kGray;
  // Where, in the data, the length field of the first tile-part lies that claims more bytes than
  // follow its start, or fewer than its own header. The library would reserve what it claims, or
  // what the difference comes to when it wraps.
  std::optional<uint64_t> tile_part_to_mend;
  // A channel tells how opaque each pixel is, as premultiplied or not.
  bool opacity = false;
  bool premultiplied = false;
  // The index of a component beyond those of the colour, in data without channel definitions,
  // which is then the opacity.
  std::optional<uint32_t> unmarked_opacity;
  // The data has a palette, and the precision of the indexes as coded.
  bool has_palette = false;
  uint32_t index_precision = 0;
  // The palette is left unapplied, and the samples are the indexes.
  bool keeps_indexes = false;
  // Dots per inch across and down that the file gives for display or else for capture; 0 where
  // it gives none.
  uint32_t dpi_x = 0;
  uint32_t dpi_y = 0;
};

ErrCode Codec_JpxReadLayout(ByteSpan data, JpxLayout* layout);
ErrCode Codec_JpxReadLayout(CJpxSource& source, JpxLayout* layout);
// Has Codec_JpxDecode deliver the opacity after each pixel's colour, where a channel holds it.
void Codec_JpxKeepAlpha(JpxLayout* layout);
// Has Codec_JpxDecode deliver a palette's indexes as one gray component, for a colour space of the
// caller's that holds the palette.
void Codec_JpxKeepIndexes(JpxLayout* layout);
// Codec_JpxDecode with the layout that the source was found to have.
ErrCode Codec_JpxDecode(CJpxSource& source, const JpxLayout& layout, const CoderRowSink& sink,
                        const std::function<bool(size_t position)>& keep_going = {});
