#include "imaging/core/files/image.h"

#include <algorithm>
#include <deque>

#include "imaging/core/files/save_pipeline.h"
#include "imaging/core/missing_rows.h"
#include "imaging/core/pixels/colors.h"

namespace {

// Where a codec decodes one page to.
struct DecodeTarget {
  ErrCode Prepare(CImagePage* target) {
    page = target;
    info = page->Describe();
    if (page->IsVector()) return kOk;
    info.rows = &rows;
    return rows.Create(info.width, info.height, Img_BitsPerPixel(info.pixel_type));
  }

  CImagePage* page = nullptr;
  CodecPageInfo info;
  CFrameBuffer rows;
};

// Applies to each row the fix-ups of decoding that need no other row.
class CFixedRows final : public CPageRowSource {
 public:
  CFixedRows(std::unique_ptr<CPageRowSource> rows, PixelFormat format, uint32_t width)
      : rows_(std::move(rows)), format_(format), width_(width) {}

  // False for a fix-up that moves pixels, which only a whole page can take.
  bool Take(const ConvertRequests& fix_ups) {
    using enum SaveConvertRequest::Kind;
    for (const SaveConvertRequest& fix_up : fix_ups) {
      if (fix_up.kind == kSwapRedBlue) {
        swap_ = true;
      } else if (fix_up.kind == kGamma) {
        if (Img_BitsPerPixel(format_.type) >= 24 && fix_up.value > 0)
          curve_ = Img_GammaCurve(fix_up.value);
      } else if (fix_up.kind != kPaletteMode && fix_up.kind != kDither) {
        return false;
      }
    }
    return !curve_ || Err_Succeeded(line_.Create(width_, 1, format_));
  }

  ErrCode NextRow(MutableByteSpan row) override {
    RETURN_IF_FAILED(rows_->NextRow(row));
    if (swap_) Img_SwapRedBlue(format_.type, row);
    if (curve_) {
      std::ranges::copy(row, line_.rows.Row(0).begin());
      Img_ApplyCurve(&line_, line_.Bounds(), *curve_);
      std::ranges::copy(line_.rows.Row(0), row.begin());
    }
    return kOk;
  }
  ErrCode Finish() override { return rows_->Finish(); }
  bool KeepsIndexesInPalette() const override { return rows_->KeepsIndexesInPalette(); }

 private:
  std::unique_ptr<CPageRowSource> rows_;
  PixelFormat format_;
  uint32_t width_;
  bool swap_ = false;
  std::optional<ToneCurve> curve_;
  Raster line_;
};

}  // namespace

class CImage::CFileRows final : public CPageRowOpener {
 public:
  CFileRows(CImage& image, uint32_t file_index) : image_(&image), file_index_(file_index) {}

  void Close() { image_ = nullptr; }

  ErrCode OpenRows(std::unique_ptr<CPageRowSource>* rows) override {
    return image_ ? Open(*image_, file_index_, rows) : kErrImgNotDecoded;
  }

  static ErrCode Open(CImage& image, uint32_t file_index, std::unique_ptr<CPageRowSource>* rows) {
    ConvertRequests fix_ups;
    std::unique_ptr<CPageRowSource> source;
    CodecPageInfo info;
    RETURN_IF_FAILED(image.codec_->GetPageInfo(file_index, *image.stream_, &info));
    RETURN_IF_FAILED(image.codec_->OpenRows(file_index, *image.stream_, &fix_ups, &source));
    // The key names the file's own samples, so the curve keeps key pixels apart as it does for
    // a page decoded whole.
    PixelFormat format = PixelFormat::Of(info.pixel_type, info.background_color);
    format.transparent_color = info.transparent_color;
    auto fixed = std::make_unique<CFixedRows>(std::move(source), format, info.width);
    if (!fixed->Take(fix_ups)) return kErrImgNotDecoded;
    *rows = std::move(fixed);
    return kOk;
  }

  ErrCode DecodeWhole(CImagePage* page) override {
    if (!image_) return kErrImgNotDecoded;
    CProgress progress = image_->ProgressFor(page);
    if (image_->descriptor_->flags & kCodecReadsPages)
      return image_->DecodeSinglePage(page, file_index_, progress);
    // Of a format whose frames build on each other, only the first is shared.
    DecodeTarget target;
    RETURN_IF_FAILED(target.Prepare(page));
    CodecPageInfo* const infos[] = {&target.info};
    const ErrCode result = image_->codec_->ReadFrames(*image_->stream_, infos, progress);
    if (!target.info.decoded) return Err_Failed(result) ? result : kErrImgNotDecoded;
    Img_BlankMissingRows(&target.info);
    return page->Adopt(target.info, std::move(target.rows), {}, target.info.warning);
  }

 private:
  CImage* image_;
  uint32_t file_index_;
};

CImage::~CImage() {
  for (const std::weak_ptr<CFileRows>& shared : shared_rows_) {
    if (const std::shared_ptr<CFileRows> rows = shared.lock()) rows->Close();
  }
}

ErrCode CImage::ShareRows(const CImagePage* page, std::shared_ptr<CPageRowOpener>* rows) {
  const std::optional<size_t> index = IndexOf(page);
  if (!index || !slots_[*index].file_index ||
      (!(descriptor_->flags & kCodecReadsPages) && *slots_[*index].file_index != 0)) {
    return kErrImgNotDecoded;
  }
  // Only a page that its format can give row by row is read again for each reading.
  std::unique_ptr<CPageRowSource> probe;
  RETURN_IF_FAILED(CFileRows::Open(*this, *slots_[*index].file_index, &probe));
  auto shared = std::make_shared<CFileRows>(*this, *slots_[*index].file_index);
  std::erase_if(shared_rows_, [](const auto& entry) { return entry.expired(); });
  shared_rows_.push_back(shared);
  *rows = std::move(shared);
  return kOk;
}

ErrCode CImage::Open(std::unique_ptr<CStream> stream, const CCodecRegistry& registry,
                     WStringView name) {
  const CodecDescriptor* descriptor = registry.Detect(*stream, name);
  if (!descriptor) {
    // A probe says only whether its format matches: a file whose first bytes cannot be read, as
    // one written over since the run read it, is named for that, not for its format.
    uint8_t first = 0;
    StreamResult read = stream->SeekTo(0);
    if (!read.Failed()) read = stream->ReadSome({&first, 1});
    return read.Failed() ? read.Code() : kErrImgUnknownFormat;
  }
  std::unique_ptr<CodecOps> codec = descriptor->create();
  RETURN_IF_FAILED(stream->SeekTo(0));
  uint32_t count = 0;
  const ErrCode result = codec->Open(*stream, &count);
  RETURN_IF_FAILED(result);
  if (count == 0) return kErrImgBadData;
  slots_.resize(count);
  for (uint32_t i = 0; i < count; ++i) slots_[i].file_index = i;
  stream_ = std::move(stream);
  codec_ = std::move(codec);
  descriptor_ = descriptor;
  return result;
}

ErrCode CImage::PeekSlot(Slot& slot) {
  if (slot.page) return kOk;
  if (!slot.file_index) return kErrImgPageNumber;
  CodecPageInfo info;
  info.properties.SetInt(kPropFormat, descriptor_->format);
  RETURN_IF_FAILED(codec_->GetPageInfo(*slot.file_index, *stream_, &info));
  if (info.width == 0 || info.height == 0) return kErrImgTooSmall;
  if (!Img_IsSizeAllowed(info.width, info.height)) return kErrImgTooLarge;
  slot.page = std::make_unique<CImagePage>(info);
  slot.page->SetOwner(this);
  return kOk;
}

ErrCode CImage::Peek(size_t index, CImagePage** page) {
  if (index >= slots_.size()) return kErrImgPageNumber;
  RETURN_IF_FAILED(PeekSlot(slots_[index]));
  *page = slots_[index].page.get();
  return kOk;
}

std::optional<size_t> CImage::IndexOf(const CImagePage* page) const {
  const auto found = std::ranges::find(slots_, page, [](const Slot& s) { return s.page.get(); });
  if (!page || found == slots_.end()) return std::nullopt;
  return found - slots_.begin();
}

ErrCode CImage::Take(size_t index, ImagePagePtr* page) {
  CImagePage* taken = nullptr;
  RETURN_IF_FAILED(Peek(index, &taken));
  const ErrCode result = taken->Decode();
  RETURN_IF_FAILED(result);
  taken->SetOwner(nullptr);
  page->reset(slots_[index].page.release());
  return result;
}

ErrCode CImage::Insert(size_t index, ImagePagePtr&& page) {
  if (page->Owner()) return kErrImgPageOwned;
  if (index > slots_.size()) return kErrImgPageNumber;
  Slot& slot = *slots_.emplace(slots_.begin() + static_cast<ptrdiff_t>(index));
  slot.page.reset(page.release());
  slot.page->SetOwner(this);
  return kOk;
}

ErrCode CImage::Free(size_t index) {
  if (index >= slots_.size()) return kErrImgPageNumber;
  slots_[index].page.reset();
  return kOk;
}

CProgress CImage::ProgressFor(CImagePage* page) const {
  return CProgress(page->Progress() ? page->Progress() : progress_);
}

// A page that was put in, and not read from this image's file, has nothing here to decode it from.
ErrCode CImage::DecodePage(CImagePage* page) {
  const std::optional<size_t> index = IndexOf(page);
  if (!index || !descriptor_ || !slots_[*index].file_index) return kErrImgNotDecoded;
  const uint32_t file_index = *slots_[*index].file_index;
  CProgress progress = ProgressFor(page);
  if (descriptor_->flags & kCodecReadsPages) return DecodeSinglePage(page, file_index, progress);
  const ErrCode result = DecodeFrames(file_index, progress);
  if (!page->IsPending()) return page->Decode();
  return Err_Failed(result) ? result : kErrImgNotDecoded;
}

ErrCode CImage::DecodeSinglePage(CImagePage* page, uint32_t file_index, CProgress& progress) {
  DecodeTarget target;
  RETURN_IF_FAILED(target.Prepare(page));
  ConvertRequests fix_ups;
  const ErrCode result = codec_->ReadPage(file_index, *stream_, &target.info, &fix_ups, progress);
  RETURN_IF_FAILED(result);
  Img_BlankMissingRows(&target.info);
  return page->Adopt(target.info, std::move(target.rows), fix_ups, result);
}

// A frame needs all those before it. Reading as far ahead as behind keeps the first page cheap
// and a walk through all of them linear.
ErrCode CImage::DecodeFrames(uint32_t wanted, CProgress& progress) {
  std::deque<DecodeTarget> targets;
  std::vector<CodecPageInfo*> infos;
  uint64_t pixels = 0;
  for (Slot& slot : slots_) {
    if (!slot.file_index) continue;
    if (*slot.file_index > 2 * uint64_t{wanted}) break;
    // Pages that were decoded before may have been edited, so the codec gets fresh ones.
    Slot fresh = {nullptr, slot.file_index};
    ErrCode ready = PeekSlot(fresh);
    if (ready == kOk) pixels += uint64_t{fresh.page->Width()} * fresh.page->Height();
    if (pixels > kImgMaxPixels) ready = kErrImgTooLarge;
    if (Err_Failed(ready) && *slot.file_index > wanted) break;
    RETURN_IF_FAILED(ready);
    if (!slot.page && *slot.file_index > wanted) RETURN_IF_FAILED(PeekSlot(slot));
    const bool waiting = slot.page && slot.page->IsPending();
    DecodeTarget& target = targets.emplace_back();
    RETURN_IF_FAILED(target.Prepare(waiting ? slot.page.get() : fresh.page.get()));
    if (!waiting) target.page = nullptr;
    infos.push_back(&target.info);
  }
  const ErrCode result = codec_->ReadFrames(*stream_, infos, progress);
  for (DecodeTarget& target : targets) {
    if (!target.page || !target.info.decoded) continue;
    Img_BlankMissingRows(&target.info);
    RETURN_IF_FAILED(
        target.page->Adopt(target.info, std::move(target.rows), {}, target.info.warning));
  }
  return result;
}

ErrCode CImage::Save(CStream& stream, const CCodecRegistry& registry) {
  const CodecDescriptor* codec = nullptr;
  std::vector<CImagePage*> pages;
  CProgress progress;
  for (Slot& slot : slots_) {
    if (!slot.page && !slot.file_index) continue;
    RETURN_IF_FAILED(PeekSlot(slot));
    if (!codec) {
      codec = registry.Find(slot.page->Properties().GetInt<uint32_t>(kPropFormat).value_or(0));
      if (!codec) return kErrImgFormatId;
      if (!(codec->flags & kCodecWrites)) return kErrImgNotWritable;
      progress = ProgressFor(slot.page.get());
    }
    // A page whose rows come from a source gives them as they are written.
    if (!slot.page->RowSource()) RETURN_IF_FAILED(slot.page->Decode());
    pages.push_back(slot.page.get());
    if (!(codec->flags & kCodecMultiPage)) break;
  }
  return codec ? Img_WritePages(*codec, pages, stream, progress) : kErrImgPageNumber;
}
