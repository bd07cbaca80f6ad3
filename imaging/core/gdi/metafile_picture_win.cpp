#include "imaging/core/gdi/metafile_picture.h"

#include <cstring>

#include "imaging/core/gdi/dib_section.h"

HENHMETAFILE CMetafilePicture::HandleOf(const CVectorPicture* picture) {
  const auto* metafile = dynamic_cast<const CMetafilePicture*>(picture);
  return metafile ? metafile->metafile_.Get() : nullptr;
}

ErrCode CMetafilePicture::Render(CFrameBuffer* rows) const {
  CDibSection canvas;
  RETURN_IF_FAILED(canvas.Create(rows->Width(), rows->Height()));
  const RECT frame = {0, 0, static_cast<LONG>(rows->Width()), static_cast<LONG>(rows->Height())};
  PatBlt(canvas.Dc(), 0, 0, frame.right, frame.bottom, WHITENESS);
  // This reports a failure for any one record that it cannot play, and still draws the others.
  PlayEnhMetaFile(canvas.Dc(), metafile_.Get(), &frame);
  GdiFlush();
  for (uint32_t y = 0; y < rows->Height(); ++y) {
    for (Bgra& pixel : canvas.Row(y)) pixel.alpha = 255;
    std::memcpy(rows->Row(y).data(), canvas.Row(y).data(), rows->RowBytes());
  }
  return kOk;
}
