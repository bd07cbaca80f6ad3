#pragma once

#include "tools-app/tools/text_export/layout/text_block.h"

class CTextLayout;

// The passes of CTextLayout::Analyse, in their order. `scale` is the page's smaller side, of which
// every threshold is a part.

// Leaves out each word drawn again over itself, or a little aside, as for a bold look, a shadow,
// or a fill and then a stroke: a reader sees it once.
void Tool_DropCopies(TextRuns* runs);
// Joins text that runs at an angle with what continues it, and removes the joined runs.
void Tool_JoinTurnedRuns(TextRuns* runs);
// Moves to `stamps` each word in a larger face, or drawn turned round, mirrored or flipped, that
// lies over upright text, with the other words of its stamp, joined: among the lines it lies
// over it would tear them apart or glue into their words.
void Tool_TakeStampsOverText(TextRuns* runs, TextRuns* stamps, WordSpaceMode mode);
// Whether the run's baseline slants across the page, neither along nor across the lines, as a
// stamp's or a watermark's does; text skewed for a slanted look keeps its baseline level.
bool Tool_IsSlanted(const CTextRun& run);
// Joins a large initial set down beside the first lines of its paragraph to the first word of the
// highest of them, and takes it off the page's runs: among the lines it would be read with the
// lowest, its baseline's.
void Tool_JoinInitials(TextRuns* runs);
// From the top down. Superscripts get a raised style of the layout.
std::vector<CTextLine> Tool_BuildLines(TextRuns runs, CTextLayout* layout);
// Puts each run that begins with marks drawn over the last letter of another run of the line
// behind that letter, and takes it off the line.
void Tool_PlaceMarks(CTextLine* line);
// Lines of text that stand together, as those at one side of a strip or in one column of a block
// do: how many, the first and the last of them among the lines around, and the least and the
// largest size of their text.
struct TextSpan {
  size_t lines = 0;
  size_t first = SIZE_MAX;
  size_t last = 0;
  double least = TextBox::kFarthest;
  double largest = 0;

  void Add(size_t line, double size);
};
// Whether `note` is a note in the margin beside `text`: a line or a few in a row, half as many as
// the text's lines or fewer, that stand beside part of it, before its last line and no further
// above its first than the note is long, in a smaller face
// unless each stands on a line of the text, `level` being those that do. Both the page's columns
// and a block's ask it.
bool Tool_IsMarginNote(const TextSpan& note, const TextSpan& text, size_t level);
// Whether the text on the two sides of `gutter` stands on baselines of its own, as columns set
// apart do: the rows of a table, and lines of two columns set on one grid, stand level. Only the
// text from `from` to `to`, the strips between the gutters beside this one, counts.
bool Tool_SidesAreNotLevel(std::span<const CTextLine> lines, const TextBox& gutter,
                           double from = -TextBox::kFarthest, double to = TextBox::kFarthest);
// The columns of the page from the first to be read: the page is parted at each strip that runs
// down through all its lines where the text on its two sides stands on baselines of its own.
// Columns set on one grid, and the cells of a table, stand level and are parted later, block by
// block.
std::vector<TextBox> Tool_FindPageColumns(std::span<const CTextLine> lines, const TextBox& area,
                                          double scale);
// Parts each line at the columns, and puts the lines of each column after those of the one before.
// The index behind each column's last line.
std::vector<size_t> Tool_SplitLinesAtColumns(std::vector<CTextLine>* lines,
                                             std::span<const TextBox> columns);
// Finds the page's columns, in `columns`, and parts the lines at them; a header or footer set
// apart, or a title set larger than all text below it, is a column of its own, before or after
// them, and each column is parted again on its own. The index behind each column's last line.
std::vector<size_t> Tool_PartPageIntoColumns(std::vector<CTextLine>* lines, const TextBox& area,
                                             double scale, std::vector<TextBox>* columns);
// Puts each block of a column of notes in the margin, narrow and in a smaller face than the text
// beside it, after the block of that text that it stands beside, or the last one above it. The
// blocks are column by column; `block_columns` gives the column of each.
void Tool_ReadNotesAfterTheirText(std::vector<CTextBlock>* blocks,
                                  std::span<const size_t> block_columns,
                                  std::span<const TextBox> columns);
// For each gap between two lines, whether it is clearly larger than one beside it; of two lines
// alone, whether a blank line would fit between them.
std::vector<bool> Tool_MarkLineGaps(std::span<const CTextLine> lines, double threshold);
// The white strips that run through all lines of a block with text on both sides, left to right;
// a strip `lone_line_width` wide or wider may have text on one line of a side, as beside a note.
std::vector<TextBox> Tool_FindGutters(const CTextBlock& block, double unit,
                                      double lone_line_width = TextBox::kFarthest);
// Gives every block its kind and cells, and every run a cell. Without `find_tables`, a block is
// plain text or columns of running text.
void Tool_FindColumnsAndTables(std::vector<CTextBlock>* blocks, double scale, bool find_tables);
void Tool_JoinParagraphs(CTextCell* cell, double scale, WordSpaceMode mode);

// The least gap that parts two blocks.
inline constexpr double kTextBlockGap = 0.00595;
