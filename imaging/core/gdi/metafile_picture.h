#pragma once

#include "base/win/scoped_gdi.h"
#include "imaging/core/vector_picture.h"

class CMetafilePicture final : public CVectorPicture {
 public:
  explicit CMetafilePicture(CScopedMetafile metafile) : metafile_(std::move(metafile)) {}

  // Null for no picture.
  static HENHMETAFILE HandleOf(const CVectorPicture* picture);

  ErrCode Render(CFrameBuffer* rows) const override;

 private:
  CScopedMetafile metafile_;
};
