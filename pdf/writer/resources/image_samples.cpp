#include "pdf/writer/resources/image_samples.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "imaging/core/color_index_map.h"
#include "imaging/core/iqv_page.h"

namespace {

constexpr PaletteEntry kBlack = PaletteEntry::Gray(0);
constexpr PaletteEntry kWhite = PaletteEntry::Gray(255);

struct Source {
  PagePixelType type = PagePixelType::kNone;
  ImgRows rows;
  Palette palette{};

  size_t Step() const { return Img_BitsPerPixel(type) / 8; }
  size_t PixelCount() const { return size_t{1} * rows.width * rows.height; }
  bool IsColor() const { return type == PagePixelType::kRgb24 || type == PagePixelType::kRgba32; }
};

ErrCode MakeOpaqueRaster(CImagePage* page, PagePixelType* type) {
  RETURN_IF_FAILED(IQV_DecodePage(page));
  RETURN_IF_FAILED(IQV_GetPixelType(page, type));
  if (*type == PagePixelType::kVector) {
    *type = PagePixelType::kRgb24;
    return IQV_ConvertPage(page, *type);
  }
  if (*type != PagePixelType::kGrayAlpha16 && *type != PagePixelType::kRgba32) return kOk;
  uint32_t background = kImgNoColor;
  RETURN_IF_FAILED(IQV_GetBackgroundColor(page, &background));
  if (background == kImgNoColor) RETURN_IF_FAILED(IQV_SetBackgroundColor(page, kImgWhite));
  return IQV_FlattenAlpha(page);
}

ErrCode ReadPalette(CImagePage* page, Source* source) {
  std::vector<PaletteEntry> entries;
  RETURN_IF_FAILED(IQV_GetPalette(page, &entries));
  for (size_t i = 0; i < std::min(entries.size(), source->palette.size()); ++i) {
    source->palette[i] = PaletteEntry::Rgb(entries[i].red, entries[i].green, entries[i].blue);
  }
  return kOk;
}

void CopyRows(const Source& source, size_t row_size, Bytes* data) {
  data->reserve(row_size * source.rows.height);
  for (int32_t y = 0; y < source.rows.height; ++y) {
    AppendBytes(data, source.rows.Row(y).first(row_size));
  }
}

void CopyColors(const Source& source, Bytes* data) {
  data->clear();
  if (source.type == PagePixelType::kRgb24) return CopyRows(source, source.rows.row_bytes, data);
  data->resize(source.PixelCount() * 3);
  uint8_t* target = data->data();
  for (int32_t y = 0; y < source.rows.height; ++y) {
    const uint8_t* pixel = source.rows.Row(y).data();
    for (int32_t x = 0; x < source.rows.width; ++x, pixel += 4) {
      target = std::copy_n(pixel, 3, target);
    }
  }
}

// One index a pixel, in the order in which the colours appear. False beyond 256 colours.
bool IndexColors(const Source& source, CColorIndexMap& colors, Bytes* indexes) {
  const size_t step = source.Step();
  Bytes row(source.rows.width);
  indexes->reserve(source.PixelCount());
  for (int32_t y = 0; y < source.rows.height; ++y) {
    const uint8_t* pixel = source.rows.Row(y).data();
    for (uint8_t& index : row) {
      const std::optional<uint8_t> found = colors.Add(pixel[0], pixel[1], pixel[2]);
      if (!found) return false;
      index = *found;
      pixel += step;
    }
    AppendBytes(indexes, row);
  }
  return true;
}

// The same for a source with a palette.
void IndexEntries(const Source& source, CColorIndexMap& colors, Bytes* indexes) {
  std::array<int, 256> table;
  table.fill(-1);
  const size_t step = source.Step();
  const size_t width = source.rows.width;
  indexes->resize(source.PixelCount());
  uint8_t* target = indexes->data();
  for (int32_t y = 0; y < source.rows.height; ++y) {
    const uint8_t* row = source.rows.Row(y).data();
    for (size_t x = 0; x < width; ++x) {
      const uint8_t value = step != 0 ? row[x * step] : row[x / 8] >> (7 - x % 8) & 1;
      if (table[value] < 0) {
        const PaletteEntry& entry = source.palette[value];
        table[value] = *colors.Add(entry.blue, entry.green, entry.red);
      }
      *target++ = static_cast<uint8_t>(table[value]);
    }
  }
}

void PackIndexes(size_t width, size_t bits, Bytes* data) {
  const size_t per_byte = 8 / bits;
  uint8_t* target = data->data();
  for (const uint8_t* row = target; row != data->data() + data->size(); row += width) {
    for (size_t x = 0; x < width; x += per_byte) {
      unsigned packed = 0;
      for (size_t i = x; i < x + per_byte; ++i) packed = packed << bits | (i < width ? row[i] : 0);
      *target++ = static_cast<uint8_t>(packed);
    }
  }
  data->resize(target - data->data());
}

void NarrowIndexes(size_t width, const PdfSampleRules& rules, PdfImageSamples* samples) {
  const size_t count = samples->palette.size();
  const bool gray = std::ranges::all_of(samples->palette, Wrt_IsGrayEntry);
  if (count <= 2 && rules.allow_packed) {
    samples->layout = PdfSampleLayout::kIndexed1;
    samples->palette.resize(2, kWhite);
    PackIndexes(width, 1, &samples->data);
  } else if (count <= 16 && rules.allow_packed && (!gray || rules.allow_four_bit_gray)) {
    samples->layout = PdfSampleLayout::kIndexed4;
    PackIndexes(width, 4, &samples->data);
  } else if (gray) {
    samples->layout = PdfSampleLayout::kGray8;
    const PaletteEntry* palette = samples->palette.data();
    for (uint8_t& value : samples->data) value = palette[value].red;
    samples->palette.clear();
  } else {
    samples->layout = PdfSampleLayout::kIndexed8;
  }
}

void Convert(const Source& source, const PdfSampleRules& rules, PdfImageSamples* samples) {
  if (source.type == PagePixelType::kIndexed1 && rules.allow_packed) {
    samples->layout = PdfSampleLayout::kIndexed1;
    samples->palette = {source.palette[0], source.palette[1]};
    return CopyRows(source, source.rows.row_bytes, &samples->data);
  }
  CColorIndexMap colors;
  if (!source.IsColor()) {
    IndexEntries(source, colors, &samples->data);
  } else if (!IndexColors(source, colors, &samples->data)) {
    samples->layout = PdfSampleLayout::kBgr24;
    const ImgRows& rows = source.rows;
    if (rules.borrow_colors && source.type == PagePixelType::kRgb24 &&
        rows.stride == rows.row_bytes) {
      samples->data.clear();
      samples->borrowed = {rows.pixels, rows.row_bytes * rows.height};
      return;
    }
    return CopyColors(source, &samples->data);
  }
  samples->palette.assign(colors.Colors().begin(), colors.Colors().end());
  NarrowIndexes(source.rows.width, rules, samples);
}

}  // namespace

ErrCode Wrt_ConvertImagePixels(CImagePage* page, const PdfSampleRules& rules,
                               PdfImageSamples* samples) {
  Source source;
  RETURN_IF_FAILED(MakeOpaqueRaster(page, &source.type));
  if (!source.IsColor()) RETURN_IF_FAILED(ReadPalette(page, &source));
  int32_t height = 0;
  RETURN_IF_FAILED(IQV_GetPageSize(page, nullptr, &height));
  RETURN_IF_FAILED(IQV_LockRows(page, 0, height, &source.rows));
  const CScopeExit unlock([&] { IQV_UnlockRows(page, &source.rows); });
  samples->palette.clear();
  samples->data.clear();
  samples->borrowed = {};
  Convert(source, rules, samples);

  if (rules.stencil && samples->layout == PdfSampleLayout::kIndexed1) {
    const bool ordered = source.type == PagePixelType::kIndexed1 ? samples->palette[1] == kWhite
                                                                 : samples->palette[0] == kBlack;
    if (!ordered) {
      for (uint8_t& bits : samples->data) bits = static_cast<uint8_t>(~bits);
      std::swap(samples->palette[0], samples->palette[1]);
    }
  }
  return kOk;
}
