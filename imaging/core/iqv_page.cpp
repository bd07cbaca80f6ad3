// The life, the description and the properties of a page.

#include "imaging/core/iqv_page.h"

#include "base/checked_math.h"
#include "base/io/mem_stream.h"
#include "imaging/core/codec.h"
#include "imaging/core/dib_rows.h"
#include "imaging/core/image_page.h"
#include "imaging/core/pixels/colors.h"

namespace {

std::optional<DibLayout> LayoutOf(ImgBitsFormat format) {
  switch (format) {
    case ImgBitsFormat::k1Bit:
      return DibLayout{1};
    case ImgBitsFormat::k4Bit:
      return DibLayout{4};
    case ImgBitsFormat::k8Bit:
      return DibLayout{8};
    case ImgBitsFormat::k16Bit:
      return DibLayout{16};
    case ImgBitsFormat::k24Bit:
      return DibLayout{24};
    case ImgBitsFormat::k32Bit:
      return DibLayout{32};
    case ImgBitsFormat::kRle4:
      return DibLayout{4, DibCompression::kRle4};
    case ImgBitsFormat::kRle8:
      return DibLayout{8, DibCompression::kRle8};
  }
  return std::nullopt;
}

PixelFormat FormatOf(uint32_t bits_per_pixel, std::span<const PaletteEntry> palette) {
  if (bits_per_pixel > 8) return PixelFormat::Of(PagePixelType::kRgb24);
  PixelFormat format =
      PixelFormat::Of(bits_per_pixel == 1 ? PagePixelType::kIndexed1 : PagePixelType::kIndexed8);
  const Palette grays = Codec_GrayPalette(bits_per_pixel);
  if (palette.empty()) palette = grays;
  format.SetColors(palette.first(std::min(palette.size(), size_t{1} << bits_per_pixel)));
  return format;
}

template <typename T>
ErrCode GetProperty(const CImagePage* page, uint32_t key, T* value) {
  return Img_Call(page, [&] {
    const T* found = std::get_if<T>(page->Properties().Find(key));
    if (!found) return kErrImgNoProperty;
    *value = *found;
    return kOk;
  });
}

// Runs a step that cannot fail on a page that is there.
template <typename Step>
ErrCode WithPage(const CImagePage* page, Step step) {
  return Img_Call(page, [&] {
    step();
    return kOk;
  });
}

int32_t ReadDpi(const CPropSet& properties, uint32_t key) {
  const double real = properties.GetDouble(key).value_or(0);
  return std::max(properties.GetInt(key).value_or(RoundCast<int32_t>(real)), 0);
}

}  // namespace

ErrCode IQV_CreatePage(int32_t width, int32_t height, PagePixelType type, uint32_t fill,
                       ImagePagePtr* page) {
  return Img_Call(page, [&] {
    page->reset();
    if (width < 0 || height < 0) return kErrImgArgument;
    Raster raster;
    RETURN_IF_FAILED(raster.Create(width, height, PixelFormat::Of(type)));
    if (fill != 0) Img_Fill(&raster, fill);
    page->reset(new CImagePage(std::move(raster)));
    return kOk;
  });
}

ErrCode IQV_CreateRowPage(int32_t width, int32_t height, PagePixelType type,
                          std::span<const PaletteEntry> palette,
                          std::unique_ptr<CPageRowSource> rows, ImagePagePtr* page) {
  return Img_Call(page, [&] {
    page->reset();
    if (width <= 0 || height <= 0 || !rows) return kErrImgArgument;
    if (!Img_IsSizeAllowed(width, height)) return kErrImgTooLarge;
    if (Img_BitsPerPixel(type) == 0 || type == PagePixelType::kVector) return kErrImgPixelType;
    CodecPageInfo info{.pixel_type = type,
                       .width = static_cast<uint32_t>(width),
                       .height = static_cast<uint32_t>(height)};
    const PixelFormat gray = PixelFormat::Of(type);
    info.palette = gray.palette;
    info.colors_used = gray.colors_used;
    if (Img_IsIndexed(type) && !palette.empty()) {
      const size_t count = std::min(palette.size(), info.palette.size());
      info.palette = {};
      std::copy_n(palette.begin(), count, info.palette.begin());
      info.colors_used = type == PagePixelType::kIndexed1 ? 2 : static_cast<uint32_t>(count);
    }
    page->reset(new CImagePage(info, std::move(rows)));
    return kOk;
  });
}

ErrCode IQV_CreatePageFromBits(const ImgBits& bits, ImagePagePtr* page) {
  return Img_Call(page, [&] {
    page->reset();
    std::optional<DibLayout> layout = LayoutOf(bits.format);
    if (!layout) return kErrImgPixelType;
    if (bits.width < 0 || bits.height < 0 || bits.data.empty()) return kErrImgArgument;
    layout->stride = bits.stride;
    layout->top_down = bits.top_down;
    Raster raster;
    RETURN_IF_FAILED(
        raster.Create(bits.width, bits.height, FormatOf(layout->bits_per_pixel, bits.palette)));
    CMemStream stream(bits.data);
    CProgress silent;
    const ErrCode result = Codec_TransferRows(*layout, stream, &raster.rows, silent);
    RETURN_IF_FAILED(result);
    Img_CoverIndexes(&raster);
    page->reset(new CImagePage(std::move(raster)));
    return result;
  });
}

ErrCode IQV_CopyPage(CImagePage* page, ImagePagePtr* copy, const ImgRect* area) {
  return Img_Call(page, [&] { return page->Copy(area, copy); });
}

ErrCode IQV_CopyPageRows(CImagePage* page, ImagePagePtr* copy) {
  if (!copy) return kErrImgArgument;
  return Img_Call(page, [&]() -> ErrCode {
    if (!page->IsPending() || !page->Owner()) return kErrImgNotDecoded;
    std::shared_ptr<CPageRowOpener> rows;
    RETURN_IF_FAILED(page->Owner()->ShareRows(page, &rows));
    copy->reset(new CImagePage(page->Describe(), std::move(rows)));
    (*copy)->Progress() = page->Progress();
    return kOk;
  });
}

ErrCode IQV_OpenPageRows(CImagePage* page, std::unique_ptr<CPageRowSource>* rows) {
  if (!rows) return kErrImgArgument;
  return Img_Call(page, [&]() -> ErrCode {
    if (!page->IsPending() || !page->RowOpener()) return kErrImgNotDecoded;
    return page->RowOpener()->OpenRows(rows);
  });
}

ErrCode IQV_ReleasePage(CImagePage* page) {
  if (page && !page->Owner()) delete page;
  return kOk;
}

ErrCode IQV_CheckPage(const CImagePage* page) { return page ? kOk : kErrImgArgument; }

ErrCode IQV_GetPageState(const CImagePage* page, uint32_t* state) {
  return WithPage(page, [&] {
    *state = !page->IsPending()  ? 0
             : page->RowOpener() ? kImgStatePending | kImgStateRowsInFile
                                 : kImgStatePending;
  });
}

ErrCode IQV_DecodePage(CImagePage* page) {
  return Img_Call(page, [&] { return page->Decode(); });
}

ErrCode IQV_SetPageProgress(CImagePage* page, ProgressCallback callback) {
  return WithPage(page, [&] { page->Progress() = std::move(callback); });
}

ErrCode IQV_GetPageSize(const CImagePage* page, int32_t* width, int32_t* height) {
  return WithPage(page, [&] {
    if (width) *width = static_cast<int32_t>(page->Width());
    if (height) *height = static_cast<int32_t>(page->Height());
  });
}

ErrCode IQV_GetPageDpi(const CImagePage* page, int32_t* x, int32_t* y) {
  return WithPage(page, [&] {
    if (x) *x = ReadDpi(page->Properties(), kPropDpiX);
    if (y) *y = ReadDpi(page->Properties(), kPropDpiY);
  });
}

ErrCode IQV_GetShownSize(const CImagePage* page, double* width, double* height) {
  return WithPage(page, [&] {
    double across = page->Width(), down = page->Height();
    int32_t dpi_x = ReadDpi(page->Properties(), kPropDpiX);
    int32_t dpi_y = ReadDpi(page->Properties(), kPropDpiY);
    if (Codec_TurnsQuarter(page->Properties().GetInt<uint32_t>(kPropOrientation).value_or(1))) {
      std::swap(across, down);
      std::swap(dpi_x, dpi_y);
    }
    if (dpi_x > 0 && dpi_y > 0) down = down * dpi_x / dpi_y;
    *width = across;
    *height = down;
  });
}

WString IQV_DigestText(const Md5Digest& digest) { return Codec_DigestText(digest); }

ErrCode IQV_GetPixelType(const CImagePage* page, PagePixelType* type) {
  return WithPage(page, [&] { *type = page->Type(); });
}

ErrCode IQV_GetBackgroundColor(const CImagePage* page, uint32_t* color) {
  return WithPage(page, [&] { *color = page->Pixels().format.background_color; });
}

ErrCode IQV_SetBackgroundColor(CImagePage* page, uint32_t color) {
  return WithPage(page, [&] { page->Pixels().format.background_color = color; });
}

ErrCode IQV_GetTransparentColor(CImagePage* page, uint32_t* color) {
  return Img_ReadDescription(page, [&](const PixelFormat& format) {
    *color = format.transparent_color;
    return kOk;
  });
}

ErrCode IQV_GetPageInt(const CImagePage* page, uint32_t key, int32_t* value) {
  return GetProperty(page, key, value);
}

ErrCode IQV_GetPageDouble(const CImagePage* page, uint32_t key, double* value) {
  return GetProperty(page, key, value);
}

ErrCode IQV_GetPageString(const CImagePage* page, uint32_t key, WString* value) {
  return GetProperty(page, key, value);
}

ErrCode IQV_SetPageInt(CImagePage* page, uint32_t key, int32_t value) {
  return WithPage(page, [&] { page->Properties().SetInt(key, value); });
}

ErrCode IQV_SetPageDouble(CImagePage* page, uint32_t key, double value) {
  return WithPage(page, [&] { page->Properties().SetDouble(key, value); });
}

ErrCode IQV_SetPageString(CImagePage* page, uint32_t key, WStringView value) {
  return WithPage(page, [&] { page->Properties().SetString(key, value); });
}

ErrCode IQV_GetPagePropertyCount(const CImagePage* page, uint32_t* count) {
  return WithPage(page,
                  [&] { *count = static_cast<uint32_t>(page->Properties().Values().size()); });
}

ErrCode IQV_GetPagePropertyAt(const CImagePage* page, uint32_t index, uint32_t* key,
                              ImgPropertyType* type) {
  if (!page || index >= page->Properties().Values().size()) return kErrImgArgument;
  const auto& [id, value] = *std::next(page->Properties().Values().begin(), index);
  *key = id;
  *type = std::holds_alternative<int32_t>(value)  ? ImgPropertyType::kInteger
          : std::holds_alternative<double>(value) ? ImgPropertyType::kDouble
                                                  : ImgPropertyType::kText;
  return kOk;
}

ErrCode IQV_CopyPageProperties(CImagePage* page, const CImagePage* source) {
  RETURN_IF_FAILED(IQV_CheckPage(source));
  return WithPage(page, [&] {
    for (const auto& [key, value] : source->Properties().Values())
      page->Properties().Set(key, value);
  });
}

ErrCode IQV_ClearPageProperties(CImagePage* page) {
  return WithPage(page, [&] { page->Properties() = {}; });
}
