#include "imaging/core/files/image.h"

#include <algorithm>
#include <deque>

#include "imaging/core/files/save_pipeline.h"
#include "imaging/core/missing_rows.h"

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

}  // namespace

ErrCode CImage::Open(std::unique_ptr<CStream> stream, const CCodecRegistry& registry) {
  const CodecDescriptor* descriptor = registry.Detect(*stream);
  if (!descriptor) return kErrImgUnknownFormat;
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

ErrCode CImage::DecodePage(CImagePage* page) {
  const uint32_t file_index = *slots_[*IndexOf(page)].file_index;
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
