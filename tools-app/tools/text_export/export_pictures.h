#pragma once

#include <map>

#include "tools-app/model/records/graphics_settings.h"
#include "tools-app/tools/image_export/run_picture_cache.h"
#include "tools-app/tools/text_export/layout/text_layout.h"

// The pictures of one document, turned, scaled and encoded for RTF. One that is placed again in the
// same way is encoded once, and one that a page draws at several sizes is decoded once.
class CExportPictures {
 public:
  CExportPictures(CPdfEditDocument* document, const RtfGraphicsSettings& settings)
      : document_(document), settings_(settings) {}

  // A picture that cannot be decoded is left out; the failure of the first is returned, as is that
  // of a content stream that cannot be decoded, and otherwise the warning of a damaged picture.
  // Their places are turned by `turn`, as the text is.
  ErrCode AddPictures(uint32_t page, const PlacementMatrix& turn, CTextLayout* layout);
  // How many pictures the last page placed TextBox::kFarthest or more from its corner, which are
  // left out.
  size_t LeftOutFar() const { return left_out_far_; }

 private:
  using Picture = std::shared_ptr<const EncodedPicture>;
  // The image's id and the matrix less its offset.
  using Key = std::pair<int32_t, std::array<double, 4>>;
  struct Encoded {
    Picture picture;
    ErrCode failure = kOk;
  };

  static Key KeyOf(int32_t id, const PlacementMatrix& matrix) {
    return {id, {matrix[0], matrix[1], matrix[2], matrix[3]}};
  }
  void ExpectNew(std::span<const PlacedImage> placements);
  Encoded Encode(int32_t id, const PlacementMatrix& matrix, const TextBox& box);
  bool PrefersJpeg(int32_t id, CImagePage* image) const;

  CPdfEditDocument* document_;
  const RtfGraphicsSettings& settings_;
  std::map<Key, Encoded> known_;
  size_t known_size_ = 0;
  size_t left_out_far_ = 0;
  CRunPictureCache decoded_;
};
