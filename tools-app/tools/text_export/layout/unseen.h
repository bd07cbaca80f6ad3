#pragma once

#include "tools-app/tools/text_export/layout/text_run.h"

// A TJ number, in thousandths of the font size, that parts two words.
inline constexpr double kWordGap = -1000 * kTextSpaceWidth * kWordBreak;

// What a thousandth of the item's font size is along its baseline.
inline double Tool_TextScale(const TextItemRecord& item) {
  return item.font_size * item.horizontal_scaling / 100 / 1000;
}
inline bool Tool_HasSpacings(const TextItemRecord& item) {
  return item.spacings.size() == item.text.size();
}
// The room between where the glyph of unit `index` ends and the next unit's glyph starts, as a TJ
// number, with the character and word spacing: below kWordGap there is a gap of a word break.
// Inline, as each pass over the units asks it of every one.
inline double Tool_RoomAfter(const TextItemRecord& item, size_t index) {
  const double next = index + 1 < item.adjustments.size() ? item.adjustments[index + 1] : 0;
  return next + (Tool_HasSpacings(item) ? item.spacings[index] : 0);
}
// Where the glyph of unit `index` ends along the baseline, before the matrix. `scale` is the
// item's Tool_TextScale(), which a pass over the units works out once: its two divisions for every
// unit took longer than the rest of such a pass.
inline double Tool_DrawnEnd(const TextItemRecord& item, size_t index, double scale) {
  return item.positions[index + 1] + Tool_RoomAfter(item, index) * scale;
}

// Leaves out the blanks of the item that take no room between two glyphs, the glyph after them
// overlapping them, as where a word spacing squeezes them to nothing: a reader sees one word.
void Tool_LeaveOutSqueezedBlanks(TextItemRecord* item);
// Leaves out the characters of the item drawn wholly outside `page`, the media box as the item's
// matrix places it: text that no reader sees, hidden there by its author. Text that is only cut
// off by the crop box or a clip is kept.
void Tool_LeaveOutOffPage(TextItemRecord* item, const TextBox& page);
