#include "pdf/writer/document/document.h"

#include <algorithm>

#include "pdf/writer/canvas/page.h"
#include "pdf/writer/signing/signature_field.h"
#include "pdf/writer/watermark/watermark.h"

CPdfWriterDocument::CPdfWriterDocument() = default;

CPdfWriterDocument::~CPdfWriterDocument() = default;

CPdfWriterPage& CPdfWriterDocument::AddPage(PdfwSize size, size_t position) {
  const auto place = pages_.begin() + static_cast<ptrdiff_t>(std::min(position, pages_.size()));
  return **pages_.insert(place, std::make_unique<CPdfWriterPage>(*this, size));
}

ErrCode CPdfWriterDocument::DeletePage(size_t index) {
  if (index >= pages_.size()) return kErrWrtPageIndex;
  if (pages_[index].get() == signed_page_) return kErrWrtAlreadySigned;
  pages_.erase(pages_.begin() + static_cast<ptrdiff_t>(index));
  return kOk;
}

uint32_t CPdfWriterDocument::AddPattern(std::unique_ptr<CPdfPattern> pattern) {
  const auto [entry, is_new] =
      pattern_indexes_.try_emplace(pattern->Identity(), static_cast<uint32_t>(patterns_.size()));
  if (is_new) patterns_.push_back(std::move(pattern));
  return entry->second;
}

ErrCode CPdfWriterDocument::CreateHatchPattern(PdfHatchStyle style, PdfwSize cell,
                                               uint32_t line_color, uint32_t background,
                                               uint32_t* pattern_index) {
  if (style > PdfHatchStyle::kDiagonalCross || !(cell.width > 0 && cell.height > 0)) {
    return kErrWrtInvalidArgument;
  }
  *pattern_index = AddPattern(std::make_unique<CPdfPattern>(style, cell, line_color, background));
  return kOk;
}

ErrCode CPdfWriterDocument::CreateImagePattern(uint32_t image_index, uint32_t* pattern_index) {
  if (FindForm(image_index)) return kErrWrtInvalidArgument;
  CPdfImage* image = FindImage(image_index);
  if (!image) return kErrWrtInvalidObjectId;
  RETURN_IF_FAILED(PrepareImage(*image));
  *pattern_index = AddPattern(std::make_unique<CPdfPattern>(*image->XObject()));
  return kOk;
}

CPdfPattern* CPdfWriterDocument::FindPattern(uint32_t index) const {
  return index < patterns_.size() ? patterns_[index].get() : nullptr;
}

CPdfWriterDocument::NamedResource CPdfWriterDocument::PatternColorSpace(bool gray) {
  if (gray) return {"CsG", &gray_pattern_space_};
  return {"CsR", &rgb_pattern_space_};
}

CPdfWriterDocument::NamedResource CPdfWriterDocument::AddExtGState(const std::string& body) {
  const CPdfFixedObject state(PdfObjectKind::kDictionary, "/Type /ExtGState\n" + body);
  auto& [index, object] =
      ext_g_states_.try_emplace(body, ext_g_states_.size(), state).first->second;
  return {Str_FormatA("GS%d", index), &object};
}

CPdfWriterDocument::NamedResource CPdfWriterDocument::AddShading(
    std::unique_ptr<CPdfMeshShading> shading) {
  shadings_.push_back(std::move(shading));
  return {Str_FormatA("Sh%d", shadings_.size() - 1), shadings_.back().get()};
}

ErrCode CPdfWriterDocument::AddWatermark(const WatermarkRecord& record) {
  auto watermark =
      std::make_unique<CPdfWatermark>(*this, Str_FormatA("WM%d", watermarks_.size() + 1), record);
  const ErrCode drawn = watermark->Draw();
  RETURN_IF_FAILED(drawn);
  watermarks_.push_back(std::move(watermark));
  return drawn;
}

void CPdfWriterDocument::ApplyWatermarks() {
  for (size_t index = 0; index < pages_.size(); ++index) {
    pages_[index]->ClearWatermarks();
    for (const auto& watermark : watermarks_) {
      watermark->PlaceOn(*pages_[index], index, pages_.size());
    }
  }
}

ErrCode CPdfWriterDocument::CheckSignable() const {
  if (signature_) return kErrWrtAlreadySigned;
  return pages_.empty() ? kErrWrtNoPages : kOk;
}

ErrCode CPdfWriterDocument::Sign(std::unique_ptr<CPdfSigningKey> key, CPdfWriterPage* page,
                                 const PdfwSignatureInfo& info) {
  RETURN_IF_FAILED(CheckSignable());
  if (!page) page = pages_.back().get();
  if (&page->Document() != this) return kErrWrtInvalidArgument;
  auto signature = std::make_unique<CPdfSignature>(std::move(key), info);
  auto field = std::make_unique<CPdfSignatureField>(*signature, *page);
  RETURN_IF_FAILED(field->CreateWidget());
  acro_form_.AddField(std::move(field));
  signature_ = std::move(signature);
  signed_page_ = page;
  return kOk;
}
