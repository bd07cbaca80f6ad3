#pragma once

#include <optional>

#include "pdf/fonts/sfnt/sfnt_writer.h"

struct SfntGlyph {
  ByteSpan data;  // empty for a glyph without outlines
  uint16_t advance = 0;
  int16_t left_side_bearing = 0;
};

using SfntGlyphs = std::vector<SfntGlyph>;

// Every glyph with its metrics from hmtx and, when there is a glyf table, its data. Nothing when
// hmtx is too short, or with `strict` when a glyph lies outside glyf.
std::optional<SfntGlyphs> Font_ReadGlyphs(const CSfntReader& font, bool strict);
// The glyphs that a composite glyph is made of.
std::vector<uint16_t> Font_GlyphComponents(ByteSpan glyph);
// Writes glyf, loca and hmtx, and adjusts the writer's head, hhea and maxp to them.
void Font_WriteGlyphs(const SfntGlyphs& glyphs, CSfntWriter* writer);
