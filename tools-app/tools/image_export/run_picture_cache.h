#pragma once

#include <functional>
#include <map>

#include "imaging/core/iqv_page.h"
#include "tools-app/tools/image_export/placed_image.h"

// The pictures of a run, each decoded once however often and on however many pages it is drawn.
// A picture is let go once its last drawing has been taken, or at once when holding it would pass
// the budget; it is then decoded again for its next drawing. A drawing of a picture that is not to
// be held may be taken as a page whose rows are decoded as it is written. A picture is known by its
// source and a number that stays with it while the source's file is let go of and opened again.
struct RunPictureKey {
  const void* source = nullptr;
  int64_t picture = 0;
  auto operator<=>(const RunPictureKey&) const = default;
};

class CRunPictureCache {
 public:
  using Decoder = std::function<ErrCode(CPdfEditDocument*, int32_t id, ImagePagePtr*)>;
  using RowOpener =
      std::function<ErrCode(CPdfEditDocument*, int32_t id, PdfImageRowsDone, ImagePagePtr*)>;

  static constexpr uint64_t kDefaultBudget = uint64_t{256} << 20;

  explicit CRunPictureCache(uint64_t budget = kDefaultBudget, Decoder decoder = PDFE_GetImage,
                            RowOpener opener = PDFE_OpenImageRows)
      : budget_(budget), decoder_(std::move(decoder)), opener_(std::move(opener)) {}

  // Counts a drawing that will be taken.
  void Expect(const RunPictureKey& key);
  // The picture of one expected drawing, which `as_on_page` mirrors or turns as its matrix shows
  // it. A warning of the decoder comes with the picture at each of its drawings: from this call,
  // or, for a page whose rows are decoded as they are read, through `streamed` once its last row
  // is. Without `streamed` the picture comes decoded. The picture is read from `document`, where
  // `placed` gives its id.
  ErrCode Take(const RunPictureKey& key, CPdfEditDocument* document, const PlacedImage& placed,
               bool as_on_page, ImagePagePtr* image, const PdfImageRowsDone& streamed = nullptr);
  // Counts an expected drawing as taken without taking its picture.
  void Skip(const RunPictureKey& key);
  void Clear();

  uint64_t HeldBytes() const { return held_bytes_; }

 private:
  struct Entry {
    uint32_t drawings_left = 0;
    bool is_decoded = false;
    ErrCode result = kOk;
    ImagePagePtr picture;
    uint64_t bytes = 0;
  };

  ErrCode OpenRows(CPdfEditDocument* document, int32_t id, const PdfImageRowsDone& streamed,
                   Entry* entry, ImagePagePtr* image);
  ErrCode Decode(CPdfEditDocument* document, int32_t id, Entry* entry);
  void Release(Entry* entry);

  uint64_t budget_;
  Decoder decoder_;
  RowOpener opener_;
  std::map<RunPictureKey, Entry> entries_;
  uint64_t held_bytes_ = 0;
};
