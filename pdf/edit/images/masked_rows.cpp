#include "pdf/edit/images/masked_rows.h"

#include <algorithm>

#include "base/checked_math.h"
#include "imaging/core/pixels/raster.h"

namespace {

size_t RowBytes(const LaidOutRows& rows) {
  return (size_t{static_cast<uint32_t>(rows.width)} * Img_BitsPerPixel(rows.type) + 7) / 8;
}

Bgra ColorOf(const std::vector<PaletteEntry>& palette, size_t index) {
  return index < palette.size() ? Bgra::Opaque(palette[index]) : Bgra{0, 0, 0, UINT8_MAX};
}

}  // namespace

CMaskedRows::CMaskedRows(LaidOutRows picture, LaidOutRows mask, PictureMask kind,
                         std::optional<PaletteEntry> matte)
    : picture_(std::move(picture)), mask_(std::move(mask)), kind_(kind), matte_(matte) {
  picture_row_.resize(RowBytes(picture_));
  mask_row_.resize(RowBytes(mask_));
  mask_colors_.resize(size_t{static_cast<uint32_t>(mask_.width)} * 4);
  mask_columns_.resize(static_cast<uint32_t>(picture_.width));
  for (size_t x = 0; x < mask_columns_.size(); ++x)
    mask_columns_[x] = x * static_cast<uint32_t>(mask_.width) / mask_columns_.size();
}

void CMaskedRows::ToColors(const LaidOutRows& rows, ByteSpan row, MutableByteSpan colors) {
  const auto width = static_cast<size_t>(rows.width);
  for (size_t x = 0; x < width; ++x) {
    Bgra pixel;
    switch (rows.type) {
      case PagePixelType::kIndexed1:
        pixel = ColorOf(rows.palette, (row[x / 8] >> (7 - x % 8)) & 1);
        break;
      case PagePixelType::kIndexed8:
        pixel = ColorOf(rows.palette, row[x]);
        break;
      case PagePixelType::kGray8:
        pixel = {row[x], row[x], row[x], UINT8_MAX};
        break;
      case PagePixelType::kRgb24:
        pixel = {row[3 * x], row[3 * x + 1], row[3 * x + 2], UINT8_MAX};
        break;
      default:
        pixel = {row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]};
        break;
    }
    std::ranges::copy(std::array{pixel.blue, pixel.green, pixel.red, pixel.alpha}, &colors[4 * x]);
  }
}

ErrCode CMaskedRows::AdvanceMask(int32_t wanted) {
  while (mask_y_ < wanted && Err_Succeeded(mask_failure_)) {
    mask_failure_ = mask_.rows->NextRow(mask_row_);
    ++mask_y_;
    if (Err_Failed(mask_failure_)) break;
    ToColors(mask_, mask_row_, mask_colors_);
  }
  return kOk;
}

ErrCode CMaskedRows::NextRow(MutableByteSpan row) {
  RETURN_IF_FAILED(picture_.rows->NextRow(picture_row_));
  ToColors(picture_, picture_row_, row);
  // Rows of the mask that a shorter picture passes over are read and dropped.
  AdvanceMask(static_cast<int32_t>(int64_t{y_++} * mask_.height / picture_.height));
  // A mask that cannot be read hides nothing.
  if (Err_Failed(mask_failure_)) return kOk;
  for (size_t x = 0; x < mask_columns_.size(); ++x) {
    const size_t at = 4 * mask_columns_[x];
    const uint8_t level =
        Bgra{mask_colors_[at], mask_colors_[at + 1], mask_colors_[at + 2], 0}.Luminance();
    const uint8_t opacity = kind_ == PictureMask::kSoft ? level : UINT8_MAX - level;
    if (matte_ && opacity != 0) {
      const uint8_t backdrop[] = {matte_->blue, matte_->green, matte_->red};
      for (size_t c = 0; c < 3; ++c) {
        const int blended = row[4 * x + c] - backdrop[c];
        row[4 * x + c] = ClampCast<uint8_t>(backdrop[c] + blended * UINT8_MAX / opacity);
      }
    }
    row[4 * x + 3] = static_cast<uint8_t>(row[4 * x + 3] * opacity / UINT8_MAX);
  }
  return kOk;
}

ErrCode CMaskedRows::Finish() {
  const ErrCode picture = picture_.rows->Finish();
  RETURN_IF_FAILED(picture);
  const ErrCode mask = Err_Succeeded(mask_failure_) ? mask_.rows->Finish() : kOk;
  return picture != kOk || Err_Failed(mask) ? picture : mask;
}
