#pragma once

#include <memory>

#include "imaging/core/color_index_map.h"
#include "imaging/core/page_row_source.h"
#include "pdf/writer/resources/image_samples.h"

// The samples that Wrt_ConvertImagePixels makes of a picture, made a row at a time from the rows
// that its file gives again, so that the picture is never held whole: a first reading learns its
// colours, and each coding reads the rows anew. Takes opaque pictures of up to 8 bits a channel.
class CPdfSampleRows {
 public:
  // Fails where the page cannot give its rows again, or has alpha.
  ErrCode Open(CImagePage* page);
  // The layout and the palette, as Wrt_ConvertImagePixels chooses them; `samples` gets no data.
  // A stencil is not taken.
  ErrCode Choose(const PdfSampleRules& rules, PdfImageSamples* samples);

  size_t RowSize() const;
  uint32_t Height() const { return height_; }
  // Reads the rows from the top again; then NextRow gives one row of samples at each call.
  ErrCode Restart();
  ErrCode NextRow(MutableByteSpan samples);

 private:
  ErrCode Learn();
  // The index of each pixel of the row read last, in the order of the learnt colours.
  ErrCode IndexRow(uint8_t* indexes) const;

  CImagePage* page_ = nullptr;
  PagePixelType type_ = PagePixelType::kNone;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  Palette palette_{};
  bool learnt_ = false;
  // More than 256 colours: the rows go as they are.
  bool many_colors_ = false;
  CColorIndexMap colors_;
  std::array<int, 256> entry_index_{};
  PdfImageSamples chosen_;
  // The rows go in as the file gives them: colour, or two colours packed.
  bool copy_rows_ = false;
  std::unique_ptr<CPageRowSource> rows_;
  uint32_t next_row_ = 0;
  Bytes row_;
  Bytes indexes_;
};
