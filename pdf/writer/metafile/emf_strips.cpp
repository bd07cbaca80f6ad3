#include "pdf/writer/metafile/emf_strips.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "imaging/core/iqv_page.h"

namespace {

struct PageShape {
  int32_t width = 0;
  int32_t height = 0;
  PagePixelType type = PagePixelType::kNone;
  std::vector<PaletteEntry> palette;

  explicit PageShape(const ImagePagePtr& page) {
    if (!page) return;
    IQV_GetPageSize(page.get(), &width, &height);
    IQV_GetPixelType(page.get(), &type);
    IQV_GetPalette(page.get(), &palette);
  }

  bool Stacks(const PageShape& other) const {
    return width == other.width && type == other.type && palette == other.palette;
  }
};

ImagePagePtr Stack(const std::vector<EmfPicture>& strips, ImagePagePtr EmfPicture::*member) {
  const PageShape shape(strips.front().*member);
  int64_t height = 0;
  for (const EmfPicture& strip : strips) height += PageShape(strip.*member).height;
  ImagePagePtr whole;
  ImgRows target;
  if (height == 0 || height > INT32_MAX ||
      Err_Failed(
          IQV_CreatePage(shape.width, static_cast<int32_t>(height), shape.type, 0, &whole))) {
    return nullptr;
  }
  if (!shape.palette.empty()) IQV_SetPalette(whole.get(), shape.palette);
  if (Err_Failed(IQV_LockRows(whole.get(), 0, static_cast<int32_t>(height), &target)))
    return nullptr;

  size_t y = 0;
  for (const EmfPicture& strip : strips) {
    ImgRows rows;
    IQV_LockRows((strip.*member).get(), 0, PageShape(strip.*member).height, &rows);
    for (int32_t row = 0; row < rows.height; ++row) {
      std::ranges::copy(rows.Row(row), target.Row(y++).begin());
    }
    IQV_UnlockRows((strip.*member).get(), &rows);
  }
  IQV_UnlockRows(whole.get(), &target);
  return whole;
}

}  // namespace

bool CEmfStrips::Accepts(const EmfPicture& picture) const {
  if (strips_.empty()) return true;
  const EmfPicture& last = strips_.back();
  const PageShape shape(picture.pixels);
  const PageShape last_shape(last.pixels);
  if (picture.operation != last.operation || picture.transparent_color != last.transparent_color ||
      picture.target.left != last.target.left || picture.target.right != last.target.right ||
      !shape.Stacks(last_shape) || !PageShape(picture.mask).Stacks(PageShape(last.mask))) {
    return false;
  }
  // Each strip's edges were rounded to logical units.
  const double expected = last.target.Height() / last_shape.height * shape.height;
  if (picture.target.Height() * expected <= 0 ||
      std::abs(picture.target.Height() - expected) > 1 + 1.0 * shape.height / last_shape.height) {
    return false;
  }
  const bool downwards = strips_.size() > 1 && strips_[1].target.top == strips_[0].target.bottom;
  const bool upwards = strips_.size() > 1 && !downwards;
  return (!upwards && picture.target.top == last.target.bottom) ||
         (!downwards && picture.target.bottom == last.target.top);
}

EmfPicture CEmfStrips::Join() {
  std::vector<EmfPicture> strips = std::exchange(strips_, {});
  if (strips.size() == 1) return std::move(strips.front());
  if (strips[1].target.top != strips[0].target.bottom) std::ranges::reverse(strips);
  EmfPicture whole{strips[0].target, strips[0].operation, strips[0].transparent_color,
                   Stack(strips, &EmfPicture::pixels), Stack(strips, &EmfPicture::mask)};
  whole.target.bottom = strips.back().target.bottom;
  return whole;
}
