#pragma once

#include "base/io/mem_buf_stream.h"
#include "imaging/core/iqv_page.h"
#include "pdf/writer/canvas/page.h"
#include "pdf/writer/document/document.h"
#include "pdf/writer/pdfw.h"
#include "tests/support/test_util.h"

inline size_t CountOf(std::string_view text, std::string_view part) {
  size_t count = 0;
  for (size_t at = 0; (at = text.find(part, at)) != std::string_view::npos; at += part.size()) {
    ++count;
  }
  return count;
}

// A document with one page of 300 x 200 points.
class WriterTest : public testing::Test {
 protected:
  // Pseudo-random pixels of `colors` different colours, or of any with 0.
  static ImagePagePtr NoisePicture(PagePixelType type, uint32_t colors) {
    ImagePagePtr picture;
    EXPECT_OK(IQV_CreatePage(37, 23, type, 0, &picture));
    ImgRows rows;
    EXPECT_OK(IQV_LockRows(picture.get(), 0, 23, &rows));
    for (int32_t y = 0; y < rows.height; ++y) {
      const Bytes noise = NoiseBytes(rows.row_bytes, y + 1, colors != 0 ? colors : 256);
      for (size_t i = 0; i < rows.row_bytes; ++i) {
        const bool shared = colors != 0 && type == PagePixelType::kRgb24;
        rows.Row(y)[i] = shared ? noise[i / 3] + i % 3 * 20 : noise[i];
      }
    }
    IQV_UnlockRows(picture.get(), &rows);
    return picture;
  }

  uint32_t Add(ImagePagePtr picture) {
    uint32_t index = 0;
    EXPECT_OK(PDFW_AddImage(&document_, picture.release(), false, &index));
    return index;
  }

  std::string Saved() {
    CMemBufStream stream;
    EXPECT_OK(PDFW_SaveToStream(&document_, &stream));
    return std::string(AsText(stream.GetData()));
  }

  // Without the opening "q".
  std::string Content() const { return page_->OpenContent().substr(2); }

  CPdfWriterDocument document_;
  CPdfWriterPage* page_ = &document_.AddPage({300, 200});
};
