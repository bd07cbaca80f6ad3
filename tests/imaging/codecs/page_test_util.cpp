#include "tests/imaging/codecs/page_test_util.h"

#include "base/io/mem_buf_stream.h"

namespace {

ImgRows LockAll(const ImagePagePtr& page) {
  int32_t height = 0;
  ImgRows rows;
  IQV_GetPageSize(page.get(), nullptr, &height);
  EXPECT_OK(IQV_LockRows(page.get(), 0, height, &rows));
  return rows;
}

}  // namespace

ImagePagePtr NoisePage(int32_t width, int32_t height, PagePixelType type) {
  ImagePagePtr page;
  EXPECT_OK(IQV_CreatePage(width, height, type, 0, &page));
  const ImgRows rows = LockAll(page);
  for (int32_t y = 0; y < height; ++y) {
    std::ranges::copy(NoiseBytes(rows.row_bytes, y + 1), rows.Row(y).begin());
  }
  return page;
}

ImagePagePtr CopyOf(const ImagePagePtr& page) {
  ImagePagePtr copy;
  EXPECT_OK(IQV_CopyPage(page.get(), &copy));
  return copy;
}

Bytes RgbaOf(const ImagePagePtr& page) {
  const ImagePagePtr copy = CopyOf(page);
  EXPECT_OK(IQV_ConvertPage(copy.get(), PagePixelType::kRgba32));
  const ImgRows rows = LockAll(copy);
  Bytes rgba;
  for (int32_t y = 0; y < rows.height; ++y) AppendBytes(&rgba, rows.Row(y));
  for (size_t i = 0; i < rgba.size(); i += 4) std::swap(rgba[i], rgba[i + 2]);
  return rgba;
}

uint32_t PixelAt(const ImagePagePtr& page, int32_t x, int32_t y) {
  uint32_t color = 0;
  EXPECT_OK(IQV_GetPixel(page.get(), x, y, &color));
  return color;
}

PagePixelType TypeOf(const ImagePagePtr& page) {
  PagePixelType type = PagePixelType::kNone;
  IQV_GetPixelType(page.get(), &type);
  return type;
}

Bytes SavePage(const ImagePagePtr& page, uint32_t format, const PageOptions& options) {
  ImagePagePtr copy = CopyOf(page);
  IQV_SetPageInt(copy.get(), kPropFormat, static_cast<int32_t>(format));
  for (const auto& [key, value] : options) IQV_SetPageInt(copy.get(), key, value);
  ImagePtr image;
  CMemBufStream file;
  IQV_CreateImage(&image);
  IQV_InsertPage(image.get(), kImgAppend, std::move(copy));
  EXPECT_OK(IQV_SaveImageToStream(image.get(), file));
  return file.TakeData();
}

ImagePagePtr LoadPage(ByteSpan file) {
  ImagePagePtr page;
  EXPECT_OK(IQV_LoadPageFromMemory(file, &page));
  return page;
}

int LargestDifference(ByteSpan first, ByteSpan second) {
  if (first.size() != second.size()) return 256;
  int largest = 0;
  for (size_t i = 0; i < first.size(); ++i)
    largest = std::max(largest, std::abs(first[i] - second[i]));
  return largest;
}
