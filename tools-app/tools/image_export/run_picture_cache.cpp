#include "tools-app/tools/image_export/run_picture_cache.h"

#include <algorithm>

#include "pdf/edit/pdfe_errors.h"

namespace {

uint64_t PictureBytes(const CImagePage* picture) {
  int32_t width = 0;
  int32_t height = 0;
  PagePixelType type = PagePixelType::kNone;
  if (Err_Failed(IQV_GetPageSize(picture, &width, &height)) ||
      Err_Failed(IQV_GetPixelType(picture, &type))) {
    return 0;
  }
  return (uint64_t(std::max(width, 0)) * Img_BitsPerPixel(type) + 7) / 8 *
         uint64_t(std::max(height, 0));
}

}  // namespace

void CRunPictureCache::Expect(const RunPictureKey& key) { ++entries_[key].drawings_left; }

ErrCode CRunPictureCache::Take(const RunPictureKey& key, CPdfEditDocument* document,
                               const PlacedImage& placed, bool as_on_page, ImagePagePtr* image,
                               const PdfImageRowsDone& streamed) {
  const auto found = entries_.find(key);
  if (found == entries_.end() || found->second.drawings_left == 0) return kErrEditInvalidArgument;
  Entry& entry = found->second;
  --entry.drawings_left;
  if (streamed && opener_ && !entry.is_decoded && (!as_on_page || Tool_IsPlacedUpright(placed))) {
    const ErrCode opened = OpenRows(document, placed.id, streamed, &entry, image);
    if (Err_Failed(opened) || *image) {
      if (entry.drawings_left == 0) entries_.erase(found);
      return opened;
    }
  }
  const ErrCode result = Decode(document, placed.id, &entry);
  if (Err_Failed(result)) {
    if (entry.drawings_left == 0) entries_.erase(found);
    return result;
  }
  if (entry.drawings_left == 0 || held_bytes_ > budget_) {
    // The last drawing takes the picture itself, and one that is dropped is decoded again.
    *image = std::move(entry.picture);
    Release(&entry);
    if (entry.drawings_left == 0) entries_.erase(found);
  } else {
    RETURN_IF_FAILED(IQV_CopyPage(entry.picture.get(), image));
  }
  if (as_on_page) RETURN_IF_FAILED(Tool_OrientPlacedImage(placed, image->get()));
  return result;
}

void CRunPictureCache::Skip(const RunPictureKey& key) {
  const auto found = entries_.find(key);
  if (found == entries_.end() || found->second.drawings_left == 0) return;
  if (--found->second.drawings_left != 0) return;
  Release(&found->second);
  entries_.erase(found);
}

// A picture that nothing turns, and that is not to be held, goes to the file as its rows are
// decoded; one that is to be held is decoded here, from the same reading.
ErrCode CRunPictureCache::OpenRows(CPdfEditDocument* document, int32_t id,
                                   const PdfImageRowsDone& streamed, Entry* entry,
                                   ImagePagePtr* image) {
  const auto given = std::make_shared<bool>(false);
  ImagePagePtr rows;
  const ErrCode opened = opener_(
      document, id,
      [given, streamed](ErrCode code) {
        if (*given) streamed(code);
      },
      &rows);
  if (Err_Failed(opened) || !rows) {
    entry->result = Err_Failed(opened) ? opened : kErrEditImage;
    entry->is_decoded = true;
    return entry->result;
  }
  const uint64_t bytes = PictureBytes(rows.get());
  if (entry->drawings_left == 0 || held_bytes_ + bytes > budget_) {
    *given = true;
    *image = std::move(rows);
    return kOk;
  }
  entry->result = IQV_DecodePage(rows.get());
  entry->is_decoded = true;
  if (Err_Failed(entry->result)) return entry->result;
  entry->picture = std::move(rows);
  entry->bytes = bytes;
  held_bytes_ += bytes;
  return kOk;
}

ErrCode CRunPictureCache::Decode(CPdfEditDocument* document, int32_t id, Entry* entry) {
  if (entry->is_decoded) return entry->result;
  entry->result = decoder_(document, id, &entry->picture);
  entry->is_decoded = Err_Failed(entry->result) || entry->picture != nullptr;
  if (Err_Succeeded(entry->result) && !entry->picture) return kErrEditImage;
  if (entry->picture) {
    entry->bytes = PictureBytes(entry->picture.get());
    held_bytes_ += entry->bytes;
  }
  return entry->result;
}

void CRunPictureCache::Release(Entry* entry) {
  held_bytes_ -= entry->bytes;
  entry->bytes = 0;
  entry->picture.reset();
  // A failure is kept, so that the picture is not tried again.
  entry->is_decoded = Err_Failed(entry->result);
}

void CRunPictureCache::Clear() {
  entries_.clear();
  held_bytes_ = 0;
}
