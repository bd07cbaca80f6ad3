#include "pdf/writer/resources/sample_rows.h"

#include <algorithm>

#include "imaging/core/iqv_page.h"

namespace {

constexpr PaletteEntry kWhite = PaletteEntry::Gray(255);

bool IsColor(PagePixelType type) { return type == PagePixelType::kRgb24; }

size_t BitsOf(PdfSampleLayout layout) {
  switch (layout) {
    case PdfSampleLayout::kIndexed1:
      return 1;
    case PdfSampleLayout::kIndexed4:
      return 4;
    case PdfSampleLayout::kBgr24:
      return 24;
    default:
      return 8;
  }
}

// Several indexes to a byte, the first in the highest bits, the last byte padded with zeros.
void PackRow(const uint8_t* indexes, size_t width, size_t bits, uint8_t* target) {
  const size_t per_byte = 8 / bits;
  for (size_t x = 0; x < width; x += per_byte) {
    unsigned packed = 0;
    for (size_t i = x; i < x + per_byte; ++i)
      packed = packed << bits | (i < width ? indexes[i] : 0);
    *target++ = static_cast<uint8_t>(packed);
  }
}

}  // namespace

ErrCode CPdfSampleRows::Open(CImagePage* page) {
  page_ = page;
  RETURN_IF_FAILED(IQV_GetPixelType(page, &type_));
  if (type_ != PagePixelType::kIndexed1 && type_ != PagePixelType::kIndexed8 &&
      type_ != PagePixelType::kGray8 && type_ != PagePixelType::kRgb24) {
    return kErrImgPixelType;
  }
  int32_t width = 0, height = 0;
  RETURN_IF_FAILED(IQV_GetPageSize(page, &width, &height));
  width_ = static_cast<uint32_t>(width);
  height_ = static_cast<uint32_t>(height);
  if (!IsColor(type_)) {
    std::vector<PaletteEntry> entries;
    RETURN_IF_FAILED(IQV_GetPalette(page, &entries));
    for (size_t i = 0; i < std::min(entries.size(), palette_.size()); ++i)
      palette_[i] = PaletteEntry::Rgb(entries[i].red, entries[i].green, entries[i].blue);
  }
  return Restart();
}

// The colours in the order in which the rows show them, as the whole picture numbers them.
ErrCode CPdfSampleRows::Learn() {
  entry_index_.fill(-1);
  const size_t step = Img_BitsPerPixel(type_) / 8;
  for (uint32_t y = 0; y < height_ && !many_colors_; ++y) {
    RETURN_IF_FAILED(rows_->NextRow(row_));
    const uint8_t* pixel = row_.data();
    for (size_t x = 0; x < width_; ++x) {
      if (IsColor(type_)) {
        if (!colors_.Add(pixel[0], pixel[1], pixel[2])) {
          many_colors_ = true;
          break;
        }
        pixel += step;
        continue;
      }
      const uint8_t value = step != 0 ? row_[x] : row_[x / 8] >> (7 - x % 8) & 1;
      if (entry_index_[value] < 0) {
        const PaletteEntry& entry = palette_[value];
        entry_index_[value] = *colors_.Add(entry.blue, entry.green, entry.red);
      }
    }
  }
  // A reading cut short by the colours never reaches the end, where the source tells of damage.
  if (!many_colors_ && rows_->Finish() != kOk) return kErrImgBadData;
  rows_.reset();
  learnt_ = true;
  return kOk;
}

ErrCode CPdfSampleRows::Choose(const PdfSampleRules& rules, PdfImageSamples* samples) {
  chosen_ = {};
  copy_rows_ = false;
  if (type_ == PagePixelType::kIndexed1 && rules.allow_packed) {
    copy_rows_ = true;
    chosen_.layout = PdfSampleLayout::kIndexed1;
    chosen_.palette = {palette_[0], palette_[1]};
  } else {
    if (!learnt_) RETURN_IF_FAILED(Learn());
    if (many_colors_) {
      copy_rows_ = true;
      chosen_.layout = PdfSampleLayout::kBgr24;
    } else {
      chosen_.palette.assign(colors_.Colors().begin(), colors_.Colors().end());
      const size_t count = chosen_.palette.size();
      const bool gray = std::ranges::all_of(chosen_.palette, Wrt_IsGrayEntry);
      if (count <= 2 && rules.allow_packed) {
        chosen_.layout = PdfSampleLayout::kIndexed1;
        chosen_.palette.resize(2, kWhite);
      } else if (count <= 16 && rules.allow_packed && (!gray || rules.allow_four_bit_gray)) {
        chosen_.layout = PdfSampleLayout::kIndexed4;
      } else {
        chosen_.layout = gray ? PdfSampleLayout::kGray8 : PdfSampleLayout::kIndexed8;
      }
    }
  }
  samples->layout = chosen_.layout;
  samples->palette = chosen_.palette;
  if (samples->layout == PdfSampleLayout::kGray8) samples->palette.clear();
  samples->data.clear();
  samples->borrowed = {};
  return kOk;
}

size_t CPdfSampleRows::RowSize() const { return (size_t{width_} * BitsOf(chosen_.layout) + 7) / 8; }

ErrCode CPdfSampleRows::Restart() {
  rows_.reset();
  RETURN_IF_FAILED(IQV_OpenPageRows(page_, &rows_));
  row_.assign((size_t{width_} * Img_BitsPerPixel(type_) + 7) / 8, 0);
  indexes_.assign(width_, 0);
  next_row_ = 0;
  return kOk;
}

ErrCode CPdfSampleRows::IndexRow(uint8_t* indexes) const {
  const size_t step = Img_BitsPerPixel(type_) / 8;
  const uint8_t* pixel = row_.data();
  for (size_t x = 0; x < width_; ++x) {
    int index = -1;
    if (IsColor(type_)) {
      const std::optional<uint8_t> found = colors_.Find(pixel[0], pixel[1], pixel[2]);
      if (found) index = *found;
      pixel += step;
    } else {
      index = entry_index_[step != 0 ? row_[x] : row_[x / 8] >> (7 - x % 8) & 1];
    }
    // A colour that the first reading did not see: the file changed between the two.
    if (index < 0) return kErrImgBadData;
    indexes[x] = static_cast<uint8_t>(index);
  }
  return kOk;
}

ErrCode CPdfSampleRows::NextRow(MutableByteSpan samples) {
  if (!rows_ || next_row_ >= height_) return kErrImgArgument;
  RETURN_IF_FAILED(rows_->NextRow(row_));
  if (++next_row_ == height_ && rows_->Finish() != kOk) return kErrImgBadData;
  if (copy_rows_) {
    std::copy_n(row_.begin(), samples.size(), samples.begin());
    return kOk;
  }
  RETURN_IF_FAILED(IndexRow(indexes_.data()));
  switch (chosen_.layout) {
    case PdfSampleLayout::kGray8:
      for (size_t x = 0; x < width_; ++x) samples[x] = chosen_.palette[indexes_[x]].red;
      break;
    case PdfSampleLayout::kIndexed8:
      std::copy_n(indexes_.begin(), width_, samples.begin());
      break;
    default:
      PackRow(indexes_.data(), width_, BitsOf(chosen_.layout), samples.data());
  }
  return kOk;
}
