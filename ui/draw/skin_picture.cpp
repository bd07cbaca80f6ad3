#include "ui/draw/skin_picture.h"

#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "imaging/core/iqv_page.h"
#include "ui/draw/resource_picture.h"

const CSkinPicture* CSkinPicture::Get(unsigned resource_id) {
  static std::mutex lock;
  static std::map<unsigned, std::optional<CSkinPicture>> pictures;
  const std::lock_guard guard(lock);
  const auto [entry, added] = pictures.try_emplace(resource_id);
  if (added) {
    CSkinPicture picture;
    if (picture.Read(resource_id)) entry->second = std::move(picture);
  }
  return entry->second ? &*entry->second : nullptr;
}

void CSkinPicture::DrawFrame(const CCanvas& canvas, int slice, double opacity) const {
  const SkinPixels target = {canvas.Pixels(), canvas.Size()};
  const SkinConstPixels source = {pixels_, size_};
  for (const SkinBlock& block : Ui_SkinFrameBlocks(canvas.Size(), size_, slice)) {
    Ui_BlendSkinBlock(target, source, block, opacity, kNeutral);
  }
}

bool CSkinPicture::Read(unsigned resource_id) {
  ImagePagePtr page;
  int32_t width = 0;
  int32_t height = 0;
  ImgRows rows;
  if (Err_Failed(Ui_LoadResourceStream(&page, resource_id, L"PNG")) ||
      Err_Failed(IQV_ConvertPage(page.get(), PagePixelType::kRgba32)) ||
      Err_Failed(IQV_GetPageSize(page.get(), &width, &height)) ||
      Err_Failed(IQV_LockRows(page.get(), 0, height, &rows))) {
    return false;
  }
  size_ = {width, height};
  pixels_.resize(static_cast<size_t>(width) * height);
  for (int32_t y = 0; y < height; ++y) {
    std::memcpy(&pixels_[static_cast<size_t>(y) * width], rows.Row(y).data(),
                static_cast<size_t>(width) * sizeof(uint32_t));
  }
  IQV_UnlockRows(page.get(), &rows);
  return true;
}
