#pragma once

#include "imaging/core/codec.h"

// Makes the page's missing rows blank: transparent where the page can be, white otherwise. An
// indexed page takes its transparent entry, else a white one, which is added when the palette has
// room; a page whose full palette has no white becomes one of colours.
void Img_BlankMissingRows(CodecPageInfo* page);
