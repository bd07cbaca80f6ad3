#include "ui/draw/resource_picture.h"

#include "imaging/codecs/iqv_image.h"
#include "ui/window_ref.h"

ErrCode Ui_LoadResourceStream(ImagePagePtr* out, unsigned resource_id,
                              const wchar_t* resource_type) {
  out->reset();
  const HRSRC found = FindResourceW(Ui_Module(), MAKEINTRESOURCEW(resource_id), resource_type);
  if (!found) return Err_LastSystemError();
  // A module's resources stay mapped as long as the module: there is nothing to free.
  const HGLOBAL loaded = LoadResource(Ui_Module(), found);
  const auto* bytes = static_cast<const uint8_t*>(LockResource(loaded));
  if (!bytes) return kErrImgOutOfMemory;
  const ByteSpan data(bytes, SizeofResource(Ui_Module(), found));
  if (Err_Failed(IQV_LoadPageFromMemory(data, out)) || !*out) {
    out->reset();
    return kErrImgInternal;
  }
  return kOk;
}
