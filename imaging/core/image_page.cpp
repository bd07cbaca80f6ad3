#include "imaging/core/image_page.h"

#include <algorithm>

#include "base/scope_exit.h"
#include "imaging/core/pixels/colors.h"
#include "imaging/core/pixels/geometry.h"

namespace {

void SwapProperties(CPropSet* properties, uint32_t first, uint32_t second) {
  const CPropSet before = *properties;
  for (const auto& [from, to] : {std::pair(first, second), std::pair(second, first)}) {
    properties->Remove(to);
    if (const CPropSet::Value* value = before.Find(from)) properties->Set(to, *value);
  }
}

}  // namespace

CImagePage::CImagePage(Raster raster) : raster_(std::move(raster)) {}

CImagePage::CImagePage(const CodecPageInfo& info) { TakeDescription(info); }

CImagePage::CImagePage(const CodecPageInfo& info, std::unique_ptr<CPageRowSource> rows)
    : row_source_(std::move(rows)) {
  TakeDescription(info);
}

CImagePage::CImagePage(const CodecPageInfo& info, std::shared_ptr<CPageRowOpener> rows)
    : row_opener_(std::move(rows)) {
  TakeDescription(info);
}

void CImagePage::TakeDescription(const CodecPageInfo& info) {
  PixelFormat format = PixelFormat::Of(info.pixel_type, info.background_color);
  if (Img_IsIndexed(format.type)) {
    format.SetColors(info.palette);
    format.colors_used = std::min(info.colors_used, 1u << Img_BitsPerPixel(format.type));
  }
  format.transparent_color = info.transparent_color;
  raster_.format = format;
  width_ = info.width;
  height_ = info.height;
  properties_ = info.properties;
  delay_ms_ = info.delay_ms;
}

CodecPageInfo CImagePage::Describe() const {
  const PixelFormat& format = raster_.format;
  return {.pixel_type = format.type,
          .width = Width(),
          .height = Height(),
          .colors_used = format.colors_used,
          .palette = format.palette,
          .background_color = format.background_color,
          .transparent_color = format.transparent_color,
          .delay_ms = delay_ms_,
          .properties = properties_,
          .vector = vector_};
}

ErrCode CImagePage::Adopt(const CodecPageInfo& info, CFrameBuffer rows,
                          const ConvertRequests& fix_ups, ErrCode warning) {
  TakeDescription(info);
  decode_warning_ = warning;
  if (IsVector()) {
    vector_ = info.vector;
    return vector_ ? warning : kErrImgBadData;
  }
  if (rows.BitsPerPixel() != Img_BitsPerPixel(Type())) return kErrImgBadData;
  raster_.rows = std::move(rows);
  CScopeExit discard([this] { raster_.rows = {}; });
  Img_CoverIndexes(&raster_);
  RETURN_IF_FAILED(ApplyDecodeOps(fix_ups));
  // The fix-ups have made the pixels upright.
  properties_.Remove(kPropOrientation);
  discard.Dismiss();
  return warning;
}

ErrCode CImagePage::ApplyDecodeOps(const ConvertRequests& fix_ups) {
  using enum SaveConvertRequest::Kind;
  for (const SaveConvertRequest& fix_up : fix_ups) {
    switch (fix_up.kind) {
      case kSwapRedBlue:
        for (uint32_t y = 0; y < Height(); ++y) Img_SwapRedBlue(Type(), raster_.rows.Row(y));
        break;
      case kInvert:
        Img_ApplyCurve(&raster_, raster_.Bounds(), Img_InversionCurve());
        break;
      case kMirror:
      case kFlip:
        Img_Flip(&raster_, fix_up.kind == kMirror ? ImgFlip::kHorizontal : ImgFlip::kVertical);
        break;
      case kRotate180:
        RETURN_IF_FAILED(Turn(ImgTurn::kHalf));
        break;
      case kRotateClockwise:
        RETURN_IF_FAILED(Turn(ImgTurn::kClockwise));
        break;
      case kRotateCounterClockwise:
        RETURN_IF_FAILED(Turn(ImgTurn::kCounterClockwise));
        break;
      case kGamma:
        if (Img_BitsPerPixel(Type()) >= 24 && fix_up.value > 0) {
          Img_ApplyCurve(&raster_, raster_.Bounds(), Img_GammaCurve(fix_up.value));
        }
        break;
      case kPaletteMode:
      case kDither:
        break;
    }
  }
  return kOk;
}

ErrCode CImagePage::Decode() {
  if (!IsPending()) return decode_warning_;
  if (Err_Failed(rows_failure_)) return rows_failure_;
  if (row_source_) return DecodeRows();
  if (row_opener_) return row_opener_->DecodeWhole(this);
  return owner_ ? owner_->DecodePage(this) : kErrImgNotDecoded;
}

ErrCode CImagePage::DecodeRows() {
  const std::unique_ptr<CPageRowSource> source = std::move(row_source_);
  Raster pixels;
  RETURN_IF_FAILED(pixels.Create(width_, height_, raster_.format));
  ErrCode warning = kOk;
  for (uint32_t y = 0; y < height_ && Err_Succeeded(warning); ++y)
    warning = source->NextRow(pixels.rows.Row(y));
  if (Err_Succeeded(warning)) warning = source->Finish();
  // The rows are gone with their source: a page whose reading failed stays failed.
  if (Err_Failed(warning)) return rows_failure_ = warning;
  raster_ = std::move(pixels);
  decode_warning_ = warning;
  return warning;
}

ErrCode CImagePage::Rasterize(PagePixelType type_for_vector) {
  RETURN_IF_FAILED(Decode());
  if (!IsVector()) return kOk;
  Raster pixels;
  RETURN_IF_FAILED(RenderVector(width_, height_, &pixels));
  if (type_for_vector != pixels.format.type) {
    RETURN_IF_FAILED(Img_Convert(&pixels, PixelFormat::Of(type_for_vector), false));
  }
  raster_ = std::move(pixels);
  vector_.reset();
  return kOk;
}

ErrCode CImagePage::View(Raster* scratch, const Raster** pixels) const {
  *pixels = IsVector() ? scratch : &raster_;
  return IsVector() ? RenderVector(width_, height_, scratch) : kOk;
}

ErrCode CImagePage::RenderVector(uint32_t width, uint32_t height, Raster* pixels) const {
  RETURN_IF_FAILED(pixels->Create(width, height, PixelFormat::Of(PagePixelType::kRgba32)));
  return vector_->Render(&pixels->rows);
}

void CImagePage::SetVectorSize(uint32_t width, uint32_t height) {
  width_ = width;
  height_ = height;
}

ErrCode CImagePage::Copy(const ImgRect* area, ImagePagePtr* copy) {
  RETURN_IF_FAILED(Decode());
  ImagePagePtr result(new CImagePage(Describe()));
  if (IsVector()) {
    if (area) return kErrImgPixelType;
    result->vector_ = vector_;
  } else if (area) {
    if (raster_.Clip(area).IsEmpty()) return kErrImgArgument;
    RETURN_IF_FAILED(Img_CopyArea(raster_, raster_.Clip(area), &result->raster_));
  } else {
    result->raster_ = raster_;
  }
  *copy = std::move(result);
  return kOk;
}

ErrCode CImagePage::Turn(ImgTurn turn) {
  RETURN_IF_FAILED(Img_Turn(&raster_, turn));
  if (turn != ImgTurn::kHalf) SwapProperties(&properties_, kPropDpiX, kPropDpiY);
  return kOk;
}
