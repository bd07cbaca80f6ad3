#include <cstdlib>
#include <cstring>

#include "imaging/codecs/iqv_image.h"
#include "imaging/core/iqv_page.h"
#include "imaging/core/page_row_source.h"

// A page read a row at a time must give the pixels of the same page decoded whole, where both
// come in one pixel type; a row reader that meets damage refuses, and the page is then decoded
// whole instead.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ImagePtr image;
  IQV_CreateImage(&image);
  CImagePage* page = nullptr;
  if (Err_Failed(IQV_OpenImageMemory(image.get(), {data, size})) ||
      IQV_PeekPage(image.get(), 0, &page) != kOk) {
    return 0;
  }
  ImagePagePtr by_rows;
  std::unique_ptr<CPageRowSource> rows;
  if (IQV_CopyPageRows(page, &by_rows) != kOk || IQV_OpenPageRows(by_rows.get(), &rows) != kOk) {
    return 0;
  }
  ImagePagePtr whole;
  int32_t height = 0;
  PagePixelType row_type{};
  PagePixelType whole_type{};
  if (IQV_CopyPage(page, &whole) != kOk || IQV_GetPixelType(by_rows.get(), &row_type) != kOk ||
      IQV_GetPixelType(whole.get(), &whole_type) != kOk || row_type != whole_type ||
      IQV_GetPageSize(whole.get(), nullptr, &height) != kOk) {
    return 0;
  }
  ImgRows decoded;
  if (IQV_LockRows(whole.get(), 0, height, &decoded) != kOk) return 0;
  Bytes row(decoded.row_bytes);
  for (int32_t y = 0; y < height && rows->NextRow(row) == kOk; ++y) {
    if (std::memcmp(row.data(), decoded.Row(y).data(), row.size()) != 0) std::abort();
  }
  IQV_UnlockRows(whole.get(), &decoded);
  return 0;
}
