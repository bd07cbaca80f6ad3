#pragma once

#include "pdf/fonts/postscript/postscript_reader.h"

struct CffGlyph {
  uint16_t code = 0;  // a one-byte code, or a CID
  std::string name;   // in a font keyed by names
  Bytes charstring;
};

// A file in the Compact Font Format. The first glyph is .notdef; at most 255 others have names.
Bytes Font_WriteCff(const PostScriptFace& face, std::span<const CffGlyph> glyphs, bool cid_keyed);
