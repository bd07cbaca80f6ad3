#pragma once

#include "imaging/core/codec.h"
#include "imaging/core/page_row_source.h"
#include "imaging/core/pixels/raster.h"

// Whoever holds a page that has not been decoded yet.
class CPageOwner {
 public:
  virtual ErrCode DecodePage(CImagePage* page) = 0;
  // What reads the page's rows from its file again, where its format gives them in order.
  virtual ErrCode ShareRows(const CImagePage*, std::shared_ptr<CPageRowOpener>*) {
    return kErrImgNotDecoded;
  }

 protected:
  ~CPageOwner() = default;
};

// What stands behind the device context of a page.
class CPageSurface {
 public:
  virtual ~CPageSurface() = default;
};

class CImagePage {
 public:
  explicit CImagePage(Raster raster);
  // A page whose pixels are still in its file.
  explicit CImagePage(const CodecPageInfo& info);
  // A pending page whose rows come from `rows`.
  CImagePage(const CodecPageInfo& info, std::unique_ptr<CPageRowSource> rows);
  // A pending page whose rows `rows` reads from its file as often as they are asked for.
  CImagePage(const CodecPageInfo& info, std::shared_ptr<CPageRowOpener> rows);

  uint32_t Width() const { return HasPixels() ? raster_.Width() : width_; }
  uint32_t Height() const { return HasPixels() ? raster_.Height() : height_; }
  PagePixelType Type() const { return raster_.format.type; }
  bool IsVector() const { return Type() == PagePixelType::kVector; }
  bool IsPending() const { return !HasPixels() && !vector_; }

  Raster& Pixels() { return raster_; }
  const Raster& Pixels() const { return raster_; }
  CPropSet& Properties() { return properties_; }
  const CPropSet& Properties() const { return properties_; }
  const std::shared_ptr<const CVectorPicture>& Vector() const { return vector_; }
  ProgressCallback& Progress() { return progress_; }
  std::unique_ptr<CPageSurface>& Surface() { return surface_; }
  CPageOwner* Owner() const { return owner_; }
  void SetOwner(CPageOwner* owner) { owner_ = owner; }
  const CPageRowSource* RowSource() const { return row_source_.get(); }
  // Leaves the page pending for good: its rows are the taker's to read.
  std::unique_ptr<CPageRowSource> TakeRowSource() { return std::move(row_source_); }
  // The rows taken from the page failed part of the way: each later decoding answers that reason.
  void KeepRowsFailure(ErrCode failure) { rows_failure_ = failure; }
  CPageRowOpener* RowOpener() const { return row_opener_.get(); }
  // The description holds for the rows of a page read again from its file; any other pending page
  // is decoded before its description is read, as its codec may change it.
  bool IsDescribed() const { return !IsPending() || row_opener_; }

  // Everything but the rows.
  CodecPageInfo Describe() const;
  // Takes what a codec has read, with the warning that it gave, and runs the fix-ups. The page
  // stays pending when this fails.
  ErrCode Adopt(const CodecPageInfo& info, CFrameBuffer rows, const ConvertRequests& fix_ups,
                ErrCode warning);
  // Repeats the decoder's warning for a page that is decoded already.
  ErrCode Decode();
  // Decodes the page, and renders a vector page for good.
  ErrCode Rasterize(PagePixelType type_for_vector = PagePixelType::kRgb24);
  // The pixels of a decoded page without changing it: its own, or a rendering kept in `scratch`.
  ErrCode View(Raster* scratch, const Raster** pixels) const;
  ErrCode RenderVector(uint32_t width, uint32_t height, Raster* pixels) const;
  void SetVectorSize(uint32_t width, uint32_t height);

  ErrCode Copy(const ImgRect* area, ImagePagePtr* copy);
  ErrCode Turn(ImgTurn turn);

 private:
  bool HasPixels() const { return raster_.Width() != 0; }
  void TakeDescription(const CodecPageInfo& info);
  ErrCode ApplyDecodeOps(const ConvertRequests& fix_ups);
  ErrCode DecodeRows();

  Raster raster_;
  // Of a pending or a vector page.
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  std::shared_ptr<const CVectorPicture> vector_;
  CPropSet properties_;
  uint32_t delay_ms_ = 0;
  ErrCode decode_warning_ = kOk;
  // Why reading the rows of the page failed; they cannot be read a second time.
  ErrCode rows_failure_ = kOk;
  ProgressCallback progress_;
  CPageOwner* owner_ = nullptr;
  std::unique_ptr<CPageRowSource> row_source_;
  std::shared_ptr<CPageRowOpener> row_opener_;
  std::unique_ptr<CPageSurface> surface_;
};

// The frame of every call of the flat interface: no null object and no exception gets past it.
template <typename Work>
ErrCode Img_Call(const void* object, Work&& work) {
  if (!object) return kErrImgArgument;
  const ErrCode result = Err_Guard(ErrFacilityId::kImagesCore, work);
  return result == Img_Error(ErrCommon::kOutOfMemory) ? kErrImgOutOfMemory : result;
}

// Runs work(Raster&) to change the pixels of a page.
template <typename Work>
ErrCode Img_EditPage(CImagePage* page, Work&& work) {
  return Img_Call(page, [&]() -> ErrCode {
    RETURN_IF_FAILED(page->Rasterize());
    return work(page->Pixels());
  });
}

// Runs work(const PixelFormat&) on the description of a page, decoding it unless it IsDescribed.
template <typename Work>
ErrCode Img_ReadDescription(CImagePage* page, Work&& work) {
  return Img_Call(page, [&]() -> ErrCode {
    if (!page->IsDescribed()) RETURN_IF_FAILED(page->Decode());
    return work(page->Pixels().format);
  });
}

// Runs work(const Raster&) on the pixels of a page; a vector page stays one.
template <typename Work>
ErrCode Img_ReadPage(CImagePage* page, Work&& work) {
  return Img_Call(page, [&]() -> ErrCode {
    RETURN_IF_FAILED(page->Decode());
    Raster scratch;
    const Raster* pixels = nullptr;
    RETURN_IF_FAILED(page->View(&scratch, &pixels));
    return work(*pixels);
  });
}
