#include "tools-app/tools/text_export/export_pictures.h"

#include "base/io/mem_buf_stream.h"
#include "imaging/codecs/iqv_image.h"
#include "imaging/core/iqv_page.h"
#include "tools-app/tools/image_export/placed_image.h"

namespace {

constexpr size_t kMaxKnownBytes = 32 << 20;
constexpr uint32_t kMostPngColors = 256;

}  // namespace

void CExportPictures::AddPictures(uint32_t page, CTextLayout* layout) {
  if (known_size_ > kMaxKnownBytes) {
    known_.clear();
    known_size_ = 0;
  }
  for (const auto& [id, matrix] : Tool_ListPlacedImages(document_, page)) {
    const TextBox box = TextBox{0, 1, 1, 0}.Transformed(matrix);
    if (!box.IsSane()) continue;
    const auto [entry, is_new] =
        known_.try_emplace({id, {matrix[0], matrix[1], matrix[2], matrix[3]}});
    if (is_new) entry->second = Encode(id, matrix, box);
    if (!entry->second) continue;
    if (is_new) known_size_ += entry->second->file.size();
    layout->AddPicture(entry->second, box);
  }
}

bool CExportPictures::PrefersJpeg(CImagePage* image) const {
  if (settings_.format != RtfImageFormat::kAutomatic)
    return settings_.format == RtfImageFormat::kJpeg;
  PagePixelType type{};
  uint32_t colors = 0;
  return Err_Succeeded(IQV_GetPixelType(image, &type)) && type >= PagePixelType::kRgb24 &&
         Err_Succeeded(IQV_CountColors(image, nullptr, &colors)) && colors > kMostPngColors;
}

CExportPictures::Picture CExportPictures::Encode(int32_t id, const PlacementMatrix& matrix,
                                                 const TextBox& box) const {
  ImagePagePtr page;
  if (Err_Failed(Tool_DecodePlacedImage(document_, {id, matrix}, true, &page)) ||
      !settings_.PrepareImage(page.get(), box.Width(), box.Height())) {
    return nullptr;
  }
  EncodedPicture picture{.is_jpeg = PrefersJpeg(page.get())};
  IQV_GetPageSize(page.get(), &picture.width, &picture.height);
  IQV_SetPageInt(page.get(), kPropFormat, picture.is_jpeg ? kFormatJpeg : kFormatPng);
  IQV_SetPageInt(page.get(), kPropImageType, static_cast<int32_t>(CodecImageType::kAutomatic));
  ImagePtr image;
  CMemBufStream file;
  if (Err_Failed(IQV_CreateImage(&image)) ||
      Err_Failed(IQV_InsertPage(image.get(), kImgAppend, std::move(page))) ||
      Err_Failed(IQV_SaveImageToStream(image.get(), file))) {
    return nullptr;
  }
  picture.file = file.TakeData();
  return std::make_shared<EncodedPicture>(std::move(picture));
}
