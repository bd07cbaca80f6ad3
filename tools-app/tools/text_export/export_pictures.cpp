#include "tools-app/tools/text_export/export_pictures.h"

#include <set>

#include "base/io/file_stream.h"
#include "imaging/codecs/iqv_image.h"
#include "imaging/core/iqv_page.h"

namespace {

constexpr size_t kMaxKnownBytes = 32 << 20;
// A file up to this size is read back into memory, and its temporary file let go.
constexpr int64_t kMostHeldBytes = 1 << 20;
constexpr uint32_t kMostPngColors = 256;

}  // namespace

ErrCode CExportPictures::AddPictures(uint32_t page, const PlacementMatrix& turn,
                                     CTextLayout* layout) {
  if (known_size_ > kMaxKnownBytes) {
    known_.clear();
    known_size_ = 0;
  }
  left_out_far_ = 0;
  ErrCode failure = kOk;
  const std::vector<PlacedImage> placements = Tool_ListPlacedImages(document_, page, &failure);
  ExpectNew(placements);
  // A tiling pattern's picture is laid out once a fill, at its first cell, as it is extracted to
  // picture files: a fine pattern repeats it in thousands of cells, which the text's layout would
  // wrap one by one, and each a copy of the picture in the file.
  for (const auto& [id, matrix, is_repeat] : placements) {
    if (is_repeat) continue;
    const TextBox box = TextBox{0, 1, 1, 0}.Transformed(matrix);
    if (!box.IsSane()) {
      ++left_out_far_;
      continue;
    }
    const auto [entry, is_new] = known_.try_emplace(KeyOf(id, matrix));
    if (is_new) entry->second = Encode(id, matrix, box);
    const Encoded& encoded = entry->second;
    // A failure goes before a warning of damage.
    if (Err_Succeeded(failure) && (failure == kOk || Err_Failed(encoded.failure)))
      failure = encoded.failure;
    if (!encoded.picture) continue;
    if (is_new) known_size_ += static_cast<size_t>(encoded.picture->FileSize());
    layout->AddPicture(encoded.picture, box.Transformed(turn));
  }
  return failure;
}

// Each picture that the page encodes anew is decoded once, and let go after its last encoding.
void CExportPictures::ExpectNew(std::span<const PlacedImage> placements) {
  decoded_.Clear();
  std::set<Key> expected;
  for (const auto& [id, matrix, is_repeat] : placements) {
    if (is_repeat) continue;
    const Key key = KeyOf(id, matrix);
    if (TextBox{0, 1, 1, 0}.Transformed(matrix).IsSane() && !known_.contains(key) &&
        expected.insert(key).second) {
      decoded_.Expect({document_, id});
    }
  }
}

bool CExportPictures::PrefersJpeg(int32_t id, CImagePage* image) const {
  if (settings_.format != RtfImageFormat::kAutomatic)
    return settings_.format == RtfImageFormat::kJpeg;
  PagePixelType type{};
  if (Err_Failed(IQV_GetPixelType(image, &type)) || type < PagePixelType::kRgb24) return false;
  // The rows of a picture that is not decoded yet are counted from a second reading, which
  // leaves the picture's own rows for the file.
  uint32_t state = 0;
  ImagePagePtr count_from;
  if (Err_Succeeded(IQV_GetPageState(image, &state)) && (state & kImgStatePending) &&
      Err_Succeeded(PDFE_OpenImageRows(document_, id, nullptr, &count_from))) {
    image = count_from.get();
  }
  uint32_t colors = 0;
  return Err_Succeeded(IQV_CountColorsUpTo(image, kMostPngColors, &colors)) &&
         colors > kMostPngColors;
}

CExportPictures::Encoded CExportPictures::Encode(int32_t id, const PlacementMatrix& matrix,
                                                 const TextBox& box) {
  ImagePagePtr page;
  // A picture whose rows are decoded as it is encoded tells of its data once encoded.
  ErrCode found = kOk;
  const PdfImageRowsDone written = [&found](ErrCode code) { found = code; };
  const ErrCode decoded =
      decoded_.Take({document_, id}, document_, {id, matrix}, true, &page, written);
  if (Err_Failed(decoded)) return {nullptr, decoded};
  if (!settings_.PrepareImage(page.get(), box.Width(), box.Height())) return {};
  EncodedPicture picture{.is_jpeg = PrefersJpeg(id, page.get())};
  IQV_GetPageSize(page.get(), &picture.width, &picture.height);
  IQV_SetPageInt(page.get(), kPropFormat, picture.is_jpeg ? kFormatJpeg : kFormatPng);
  IQV_SetPageInt(page.get(), kPropImageType, static_cast<int32_t>(CodecImageType::kAutomatic));
  ImagePtr image;
  auto file = std::make_shared<CFileStream>();
  ErrCode code = file->OpenTemp().Code();
  if (Err_Succeeded(code)) code = IQV_CreateImage(&image);
  if (Err_Succeeded(code)) code = IQV_InsertPage(image.get(), kImgAppend, std::move(page));
  if (Err_Succeeded(code)) code = IQV_SaveImageToStream(image.get(), *file);
  if (Err_Succeeded(code) && file->GetSize() <= kMostHeldBytes) {
    code = Strm_ReadAll(*file, &picture.file);
    file.reset();
  }
  if (Err_Failed(code)) return {nullptr, code};
  picture.spilled = std::move(file);
  return {std::make_shared<EncodedPicture>(std::move(picture)), decoded != kOk ? decoded : found};
}
