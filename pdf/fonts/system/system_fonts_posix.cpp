#include "pdf/fonts/system_fonts.h"

#include "base/io/file_system.h"
#include "pdf/fonts/outline_font.h"

ErrCode Font_OpenSystemFont(const FontRequest& request,
                            std::shared_ptr<const CFontProgram>* program) {
  if (request.face.empty()) return kErrFontName;
  Bytes file;
  if (!File_Exists(request.face) || Err_Failed(File_ReadAll(request.face, &file)))
    return kErrFontInvalid;
  return Font_LoadProgram(std::move(file), {}, program);
}

// Without installed fonts there is none to link.
std::shared_ptr<const CFontProgram> Font_OpenLinkedFont(const FontRequest&, char32_t) {
  return nullptr;
}

WString Font_SubstituteFace(WStringView) { return {}; }
