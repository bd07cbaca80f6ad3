#pragma once

#include <memory>

#include "pdf/fonts/font_program.h"

struct FontRequest {
  WString face;
  int weight = 400;
  bool italic = false;
  uint8_t character_set = 0;  // of Windows; 0 is the default

  auto operator<=>(const FontRequest&) const = default;
};

// Loads the installed font that matches best. The native build has no installed fonts: there the
// face is the path of a font file.
ErrCode Font_OpenSystemFont(const FontRequest& request,
                            std::shared_ptr<const CFontProgram>* program);

// An installed font of the style asked for that has the character, for text whose font lacks it,
// as the system links fonts when it draws. Null when none has it.
std::shared_ptr<const CFontProgram> Font_OpenLinkedFont(const FontRequest& like,
                                                        char32_t character);

// Empty for a face that is installed, or for a font file's path in the native build; else the
// face that the system takes in its place.
WString Font_SubstituteFace(WStringView face);
