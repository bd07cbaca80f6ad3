#include <algorithm>

#include "imaging/codecs/iqv_image.h"
#include "pdf/writer/canvas/form.h"
#include "pdf/writer/document/document.h"
#include "pdf/writer/metafile/emf_idioms.h"
#include "pdf/writer/metafile/emf_player.h"

ErrCode CPdfWriterDocument::AddImage(ImagePagePtr page, uint32_t* index) {
  if (!page) return kErrWrtInvalidArgument;
  // Rows that the page's file gives again are read as the picture is coded.
  uint32_t state = 0;
  RETURN_IF_FAILED(IQV_GetPageState(page.get(), &state));
  if (!(state & kImgStateRowsInFile)) {
    RETURN_IF_FAILED(IQV_DecodePage(page.get()));
    if (Err_Succeeded(AddMetafile(Wrt_GetMetafileBits(page.get()), index))) return kOk;
  }
  *index = AddImageObject(std::make_unique<CPdfImage>(std::move(page), settings_.Compression()));
  return kOk;
}

ErrCode CPdfWriterDocument::AddMetafile(ByteSpan bits, uint32_t* index) {
  CEmfRecordList records;
  RETURN_IF_FAILED(records.Load(bits));
  Emf_MarkRasterIdioms(records.Records());
  auto form = std::make_unique<CPdfForm>(*this, Emf_FormSize(records.Header()));
  CEmfPlayer(*form, records.Header()).Play(records.Records());
  RETURN_IF_FAILED(form->FinishContent());
  *index = AddForm(std::move(form));
  return kOk;
}

ErrCode CPdfWriterDocument::ImportPictureFile(WStringView path, uint32_t frame, uint32_t* index) {
  ImagePtr file;
  RETURN_IF_FAILED(IQV_CreateImage(&file));
  // A file cut short, such as a metafile whose last records are missing, opens with a warning.
  const ErrCode opened = IQV_OpenImageFile(file.get(), path);
  RETURN_IF_FAILED(opened);
  int32_t count = 0;
  RETURN_IF_FAILED(IQV_GetPageCount(file.get(), &count));
  ImagePagePtr page;
  const ErrCode got =
      IQV_GetPage(file.get(), static_cast<int32_t>(std::min<int64_t>(frame, count - 1)), &page);
  RETURN_IF_FAILED(got);
  const ErrCode decoded = IQV_DecodePage(page.get());
  RETURN_IF_FAILED(decoded);
  // A picture read only in part goes in with the warning that says so.
  RETURN_IF_FAILED(AddImage(std::move(page), index));
  for (const ErrCode found : {got, decoded, opened}) {
    if (found != kOk) return found;
  }
  return kOk;
}

uint32_t CPdfWriterDocument::AddImageObject(std::unique_ptr<CPdfImage> image) {
  images_.push_back(std::move(image));
  return static_cast<uint32_t>(images_.size());
}

uint32_t CPdfWriterDocument::AddForm(std::unique_ptr<CPdfForm> form) {
  const auto position = static_cast<uint32_t>(forms_.size());
  if (form->Name().empty()) form->SetName(Str_FormatA("Meta%d", position));
  forms_.push_back(std::move(form));
  return position | kPdfwFormBit;
}

CPdfImage* CPdfWriterDocument::FindImage(uint32_t index) const {
  return index >= 1 && index <= images_.size() ? images_[index - 1].get() : nullptr;
}

CPdfForm* CPdfWriterDocument::FindForm(uint32_t index) const {
  const uint32_t position = index ^ kPdfwFormBit;
  return position < forms_.size() ? forms_[position].get() : nullptr;
}

ErrCode CPdfWriterDocument::PrepareImage(uint32_t index) {
  if (index & kPdfwFormBit) return FindForm(index) ? kOk : kErrWrtInvalidArgument;
  CPdfImage* image = FindImage(index);
  return image ? PrepareImage(*image) : kErrWrtInvalidObjectId;
}

ErrCode CPdfWriterDocument::PrepareImage(CPdfImage& image) {
  if (image.XObject()) return kOk;
  if (image.Mask()) RETURN_IF_FAILED(PrepareImage(*image.Mask()));
  CPdfImageXObject::Content content;
  std::optional<CPdfImageXObject::Content> soft_mask;
  const ErrCode encoded = image.Encode(samples_, spill_, &content, &soft_mask);
  RETURN_IF_FAILED(encoded);
  if (soft_mask) content.soft_mask = &ShareXObject(std::move(*soft_mask));
  if (!content.filters.empty() && content.filters[0].kind == FilterKind::kJbig2) {
    content.globals = &jbig2_globals_;
  }
  image.SetPrepared(ShareXObject(std::move(content)));
  return encoded;
}

bool CPdfWriterDocument::HoldsJbig2Pictures() const {
  return std::ranges::any_of(x_objects_, [](const auto& entry) {
    const FilterList& filters = entry.second->GetContent().filters;
    return !filters.empty() && filters[0].kind == FilterKind::kJbig2;
  });
}

CPdfImageXObject& CPdfWriterDocument::ShareXObject(CPdfImageXObject::Content content) {
  // Pictures are found by their data's check value, which needs no data in memory.
  const size_t hash = std::hash<uint64_t>()(uint64_t{content.encoded.crc} << 32 ^
                                            static_cast<uint64_t>(content.encoded.size));
  for (auto [entry, end] = x_objects_.equal_range(hash); entry != end; ++entry) {
    if (entry->second->GetContent() == content) return *entry->second;
  }
  auto x_object = std::make_unique<CPdfImageXObject>(std::move(content), x_objects_.size());
  return *x_objects_.emplace(hash, std::move(x_object))->second;
}

ErrCode CPdfWriterDocument::SetImageJpegData(uint32_t index, std::unique_ptr<CStream> jpeg) {
  CPdfImage* image = FindImage(index);
  if (!image) return kErrWrtInvalidObjectId;
  if (image->XObject()) return kErrWrtImageClosed;
  image->SetCodedJpeg(std::move(jpeg));
  return kOk;
}

ErrCode CPdfWriterDocument::SetImageMask(uint32_t index, uint32_t mask_index) {
  CPdfImage* image = FindImage(index);
  CPdfImage* mask = FindImage(mask_index);
  return image && mask ? image->SetMask(mask) : kErrWrtInvalidObjectId;
}

ErrCode CPdfWriterDocument::SetImageTransparentColor(uint32_t index, uint32_t color,
                                                     PdfClearParts clear) {
  CPdfImage* image = FindImage(index);
  return image ? image->SetTransparentColor(color, clear) : kErrWrtInvalidObjectId;
}

ErrCode CPdfWriterDocument::GetImageSize(uint32_t index, PdfwSize* size) const {
  if (const CPdfForm* form = FindForm(index)) {
    *size = form->Size();
  } else if (const CPdfImage* image = FindImage(index)) {
    *size = image->GetShownSize();
  } else {
    return kErrWrtInvalidObjectId;
  }
  return kOk;
}
