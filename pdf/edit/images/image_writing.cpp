#include <utility>

#include "imaging/coders/filters/dct_filter.h"
#include "imaging/core/iqv_page.h"
#include "pdf/edit/images/image_objects.h"
#include "pdf/edit/pdfe_errors.h"
#include "pdf/objects/model/document.h"
#include "pdf/objects/streams/pdf_stream.h"

namespace {

ErrCode ReadRows(CImagePage* image, int32_t height, Bytes* data) {
  for (int32_t y = 0; y < height; ++y) {
    ImgRows rows;
    RETURN_IF_FAILED(IQV_LockRows(image, y, 1, &rows));
    AppendBytes(data, rows.Row(0));
    RETURN_IF_FAILED(IQV_UnlockRows(image, &rows));
  }
  return kOk;
}

ErrCode BuildColorSpace(CImagePage* image, PagePixelType type, CPdfObject* space) {
  *space = CPdfObject::Name(type == PagePixelType::kGray8 ? "DeviceGray" : "DeviceRGB");
  if (type != PagePixelType::kIndexed1) return kOk;
  std::vector<PaletteEntry> palette;
  RETURN_IF_FAILED(IQV_GetPalette(image, &palette));
  if (palette.empty()) return kErrEditImageFormat;
  Bytes table;
  for (const PaletteEntry& entry : palette) {
    table.insert(table.end(), {entry.red, entry.green, entry.blue});
  }
  *space =
      CPdfArray{CPdfObject::Name("Indexed"), *space, CPdfObject::Integer(std::ssize(palette) - 1),
                CPdfObject::String(AsText(table))};
  return kOk;
}

ErrCode ConvertForStoring(CImagePage* image, PagePixelType* type) {
  RETURN_IF_FAILED(IQV_GetPixelType(image, type));
  if (*type == PagePixelType::kVector) return kErrEditNotImplemented;
  if (*type == PagePixelType::kIndexed1) return kOk;
  const bool gray = *type == PagePixelType::kGray8 || *type == PagePixelType::kGrayAlpha16;
  *type = gray ? PagePixelType::kGray8 : PagePixelType::kRgb24;
  return IQV_ConvertPage(image, *type);
}

}  // namespace

ErrCode Edt_WriteImage(CPdfDocument& document, CImagePage* image, CPdfIndirectObject** object) {
  if (!image) return kErrEditInvalidArgument;
  PagePixelType type{};
  RETURN_IF_FAILED(ConvertForStoring(image, &type));
  int32_t width = 0;
  int32_t height = 0;
  RETURN_IF_FAILED(IQV_GetPageSize(image, &width, &height));
  CPdfObject space;
  RETURN_IF_FAILED(BuildColorSpace(image, type, &space));
  Bytes data;
  RETURN_IF_FAILED(ReadRows(image, height, &data));
  PdfFilterList filters;
  if (type == PagePixelType::kRgb24) {
    const Bytes rows = std::exchange(data, {});
    RETURN_IF_FAILED(Flt_DctEncode(rows, &data, width, height, false, kJpegDefaultQuality));
    filters.push_back({PdfFilterKind::kDct});
  }

  RETURN_IF_FAILED(document.NewStreamObject(
      {{"Type", CPdfObject::Name("XObject")},
       {"Subtype", CPdfObject::Name("Image")},
       {"Width", CPdfObject::Integer(width)},
       {"Height", CPdfObject::Integer(height)},
       {"BitsPerComponent", CPdfObject::Integer(type == PagePixelType::kIndexed1 ? 1 : 8)},
       {"ColorSpace", space}},
      {}, object));
  RETURN_IF_FAILED((*object)->Stream()->SetEncodedData(std::move(data), std::move(filters)));
  return (*object)->Stream()->Encode({PdfFilterKind::kFlate});
}
