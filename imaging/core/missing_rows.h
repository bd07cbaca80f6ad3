#pragma once

#include "imaging/core/codec.h"

// Makes the page's missing rows blank: transparent where the page can be, white otherwise. An
// indexed page takes its transparent entry, else a white one, which is added when the palette has
// room; a full palette without white gives its lightest entry.
void Img_BlankMissingRows(CodecPageInfo* page);
