#include <cmath>
#include <optional>
#include <ranges>

#include "tools-app/tools/text_export/layout/layout_passes.h"
#include "tools-app/tools/text_export/layout/shown_order.h"

namespace {

// A strip that parts columns of the page is wider than a word space, as a part of the page: a
// column of times or numbers in a small face stands close beside the cells it labels.
constexpr double kPageGutter = 0.0049;
// A strip narrower than this parts no line's level words a few spaces apart.
constexpr double kWidePageGutter = 0.0162;
constexpr double kMostWordSpaces = 3;
// Baselines this close, as a part of the smaller size, are level.
constexpr double kLevel = 0.1;
// Baselines out of level by no more than this, as a part of the smaller size, and all by the same
// amount, are one row's: a filled-in field sets its value a little below its label.
constexpr double kMostRowShift = 0.4;
// Text on either side of a strip that shares no line with the other side is a column of its own
// when each side holds this many lines.
constexpr size_t kLeastStaggeredLines = 3;
constexpr size_t kMostFurnitureLines = 2;
constexpr size_t kLeastLinesBeside = 2;
// A note in the margin is set smaller than the text it stands beside, as a part of its size.
constexpr double kNoteSize = 0.9;
constexpr size_t kLeastOutOfLevelLines = 5;
// A gap across the page this high, as a part of the page, parts bands whose columns differ.
constexpr double kBandGap = 0.025;

bool IsText(const CTextRun& run) { return !run.IsAllSpace() && !run.StartsWithPicture(); }

// The smallest and the largest size of the text of `lines`.
std::pair<double, double> SizeRange(std::span<const CTextLine> lines) {
  std::pair<double, double> range = {TextBox::kFarthest, 0};
  for (const CTextLine& line : lines) {
    for (const CTextRun* run : line.runs) {
      if (!IsText(*run)) continue;
      range.first = std::min(range.first, run->FirstStyle().size);
      range.second = std::max(range.second, run->FirstStyle().size);
    }
  }
  return range;
}

// The lines at the top that are set larger than all text below them, as a title is, which may
// stand close above the columns it heads.
size_t CountHeadlines(std::span<const CTextLine> lines) {
  for (size_t head = 1; head <= kMostFurnitureLines && head + 1 < lines.size(); ++head) {
    if (SizeRange(lines.first(head)).first > SizeRange(lines.subspan(head)).second) return head;
  }
  return 0;
}

// Whether a line has words on the two sides of `gutter` that stand level, a few spaces apart, as
// the words of one line do.
bool CrossesWordSpace(std::span<const CTextLine> lines, const TextBox& gutter) {
  for (const CTextLine& line : lines) {
    const CTextRun* before = nullptr;
    for (const CTextRun* run : line.runs) {
      if (!IsText(*run)) continue;
      if (before && before->TrimmedRight() <= gutter.left && run->TrimmedLeft() >= gutter.right) {
        const double size = std::min(before->LastStyle().size, run->FirstStyle().size);
        const bool level =
            std::abs(before->GetEnd(true).point.y - run->GetEnd(false).point.y) <= size * kLevel;
        const double space = before->LastStyle().size * kTextSpaceWidth;
        if (level && run->TrimmedLeft() - before->TrimmedRight() <= space * kMostWordSpaces)
          return true;
      }
      before = run;
    }
  }
  return false;
}

}  // namespace

void TextSpan::Add(size_t line, double size) {
  ++lines;
  first = std::min(first, line);
  last = std::max(last, line);
  least = std::min(least, size);
  largest = std::max(largest, size);
}

bool Tool_IsMarginNote(const TextSpan& note, const TextSpan& text, size_t level) {
  const size_t spanned = note.last - note.first + 1;
  return note.lines > 0 && text.lines >= kLeastStaggeredLines && 2 * note.lines <= text.lines &&
         spanned <= 2 * note.lines && 2 * spanned <= text.last - text.first + 1 &&
         note.first + note.lines >= text.first && note.last <= text.last &&
         (level == note.lines || note.largest < text.least * kNoteSize);
}

bool Tool_SidesAreNotLevel(std::span<const CTextLine> lines, const TextBox& gutter, double from,
                           double to) {
  size_t shared = 0;
  size_t level = 0;
  size_t stretch = 0;  // shared lines in a row that are not level
  size_t longest_stretch = 0;
  // Of the lines with text on one side only, on each side.
  TextSpan left_side;
  TextSpan right_side;
  size_t index = 0;
  double least_size = TextBox::kFarthest;
  double least_shift = TextBox::kFarthest;
  double most_shift = -TextBox::kFarthest;
  for (const CTextLine& line : lines) {
    const CTextRun* left = nullptr;
    const CTextRun* right = nullptr;
    for (const CTextRun* run : line.runs) {
      if (!IsText(*run)) continue;
      if (run->TrimmedRight() <= gutter.left && run->TrimmedLeft() >= from) left = run;
      if (!right && run->TrimmedLeft() >= gutter.right && run->TrimmedRight() <= to) right = run;
    }
    if (left && right) {
      ++shared;
      const double size = std::min(left->LastStyle().size, right->FirstStyle().size);
      const double shift = right->GetEnd(false).point.y - left->GetEnd(true).point.y;
      const bool is_level = std::abs(shift) <= size * kLevel;
      least_size = std::min(least_size, size);
      least_shift = std::min(least_shift, shift);
      most_shift = std::max(most_shift, shift);
      level += is_level;
      stretch = is_level ? 0 : stretch + 1;
      longest_stretch = std::max(longest_stretch, stretch);
    } else {
      if (left) left_side.Add(index, left->FirstStyle().size);
      if (right) right_side.Add(index, right->FirstStyle().size);
    }
    ++index;
  }
  // A side of one line is a column only as a note beside the other, sharing no line with it.
  const size_t left_only = left_side.lines;
  const size_t right_only = right_side.lines;
  const bool lone = std::min(left_only, right_only) + shared < kLeastLinesBeside;
  if (shared == 0 || lone) {
    if (shared > 0) return false;
    // A note in the margin that shares no line with the text beside it is a column of its own
    // too: a line at the foot of the page in a small face is not.
    return (!lone && left_only >= kLeastStaggeredLines && right_only >= kLeastStaggeredLines) ||
           Tool_IsMarginNote(left_side, right_side, 0) ||
           Tool_IsMarginNote(right_side, left_side, 0);
  }
  // The two sides shifted by one small amount on every line they share stand level, as the cells
  // of rows do.
  if (shared >= kLeastStaggeredLines && most_shift - least_shift <= least_size * kLevel &&
      std::max(-least_shift, most_shift) <= least_size * kMostRowShift) {
    level = shared;
    longest_stretch = 0;
  }
  // Lines that run on side by side out of level, line after line, are columns set apart, though
  // they fall level further down, after a figure in one of them.
  if (longest_stretch >= kLeastOutOfLevelLines) return true;
  // A line with text on one side only, while the other side has such lines too, lies between two
  // of the other side's; the longer cell of a table's row leaves lines on one side alone.
  return 2 * level < shared + std::min(left_only, right_only);
}

std::vector<TextBox> Tool_FindPageColumns(std::span<const CTextLine> lines, const TextBox& area,
                                          double scale) {
  std::vector<TextBox> columns = {area};
  if (lines.size() < 2) return columns;
  const CTextBlock page{area, lines};
  const std::vector<TextBox> gutters =
      Tool_FindGutters(page, scale * kPageGutter, scale * kWidePageGutter);
  for (size_t i = 0; i < gutters.size(); ++i) {
    const TextBox& gutter = gutters[i];
    // Each side is the strip up to the next gutter: the columns of a timetable beyond it, whose
    // times stand level with these, say nothing of this one.
    const double from = i > 0 ? gutters[i - 1].right : area.left - 1;
    const double to = i + 1 < gutters.size() ? gutters[i + 1].left : area.right + 1;
    if (!Tool_SidesAreNotLevel(lines, gutter, from, to)) continue;
    if (gutter.Width() < scale * kWidePageGutter && CrossesWordSpace(lines, gutter)) continue;
    columns.back().right = gutter.left;
    columns.push_back({gutter.right, area.top, area.right, area.bottom});
  }
  if (columns.size() < 2) return columns;
  LetterDirections directions;
  for (const CTextLine& line : lines) {
    for (const CTextRun* run : line.runs) {
      if (!run->StartsWithPicture()) directions.Count(run->Text());
    }
  }
  if (directions.ReadFromRight()) std::ranges::reverse(columns);
  return columns;
}

std::vector<size_t> Tool_SplitLinesAtColumns(std::vector<CTextLine>* lines,
                                             std::span<const TextBox> columns) {
  if (columns.size() < 2) return {lines->size()};
  const auto column_of = [&](const CTextRun& run) {
    const double middle = run.box.MiddleX();
    return std::ranges::min_element(
               columns, {},
               [&](const TextBox& column) {
                 return std::max({column.left - middle, middle - column.right, 0.0});
               }) -
           columns.begin();
  };
  std::vector<CTextLine> parted;
  std::vector<size_t> ends;
  for (ptrdiff_t column = 0; column < std::ssize(columns); ++column) {
    for (const CTextLine& line : *lines) {
      CTextLine part{line.bottom, line.top, {}};
      for (CTextRun* run : line.runs) {
        if (column_of(*run) != column) continue;
        part.runs.push_back(run);
        part.top = std::max(part.top, run->box.top);
        part.bottom = std::min(part.bottom, run->box.bottom);
      }
      if (part.runs.empty()) continue;
      for (CTextRun* run : part.runs) run->line = static_cast<int>(parted.size());
      parted.push_back(std::move(part));
    }
    ends.push_back(parted.size());
  }
  *lines = std::move(parted);
  return ends;
}

namespace {

// Columns within columns: a title over some of them that runs across the strip between others.
constexpr int kMostNestedColumns = 3;

// Parts the lines between the `head` and the `foot` at their columns, which give `columns` as a
// column each, or gives nothing where they have none.
std::optional<std::vector<size_t>> PartBody(std::vector<CTextLine>* lines, const TextBox& area,
                                            double scale, size_t head, size_t foot,
                                            std::vector<TextBox>* columns) {
  const std::span<const CTextLine> body =
      std::span(*lines).subspan(head, lines->size() - head - foot);
  *columns = Tool_FindPageColumns(body, area, scale);
  if (columns->size() < 2) return std::nullopt;

  std::vector<CTextLine> parted(body.begin(), body.end());
  std::vector<size_t> ends = Tool_SplitLinesAtColumns(&parted, *columns);
  std::vector<CTextLine> all(lines->begin(), lines->begin() + static_cast<ptrdiff_t>(head));
  for (size_t& end : ends) end += head;
  all.insert(all.end(), std::make_move_iterator(parted.begin()),
             std::make_move_iterator(parted.end()));
  all.insert(all.end(), lines->end() - static_cast<ptrdiff_t>(foot), lines->end());
  if (head > 0) {
    ends.insert(ends.begin(), head);
    columns->insert(columns->begin(), area);
  }
  if (foot > 0) {
    ends.push_back(all.size());
    columns->push_back(area);
  }
  *lines = std::move(all);
  for (size_t i = 0; i < lines->size(); ++i) {
    for (CTextRun* run : (*lines)[i].runs) run->line = static_cast<int>(i);
  }
  return ends;
}

// Parts each band of the page, between gaps across it, at its own columns, as the groups of lines
// set side by side in the head of an invoice above its table are. The caller found the page as a
// whole to have no columns: a band of all its lines has none either.
std::vector<size_t> PartBands(std::vector<CTextLine>* lines, const TextBox& area, double scale,
                              std::vector<TextBox>* columns) {
  std::vector<CTextLine> all;
  std::vector<size_t> ends;
  columns->clear();
  bool parted = false;
  for (size_t first = 0, last = 0; last < lines->size(); ++last) {
    if (last + 1 < lines->size() &&
        (*lines)[last].bottom - (*lines)[last + 1].top < scale * kBandGap)
      continue;
    const bool is_page = first == 0 && last + 1 == lines->size();
    std::vector<CTextLine> band(std::make_move_iterator(lines->begin() + first),
                                std::make_move_iterator(lines->begin() + last + 1));
    first = last + 1;
    const std::vector<TextBox> inner =
        is_page ? std::vector<TextBox>{area} : Tool_FindPageColumns(band, area, scale);
    std::vector<size_t> inner_ends = {band.size()};
    if (inner.size() > 1) {
      inner_ends = Tool_SplitLinesAtColumns(&band, inner);
      parted = true;
    }
    for (const size_t end : inner_ends) ends.push_back(all.size() + end);
    columns->insert(columns->end(), inner.begin(), inner.end());
    all.insert(all.end(), std::make_move_iterator(band.begin()),
               std::make_move_iterator(band.end()));
  }
  *lines = std::move(all);
  if (!parted) {
    *columns = {area};
    return {lines->size()};
  }
  for (size_t i = 0; i < lines->size(); ++i) {
    for (CTextRun* run : (*lines)[i].runs) run->line = static_cast<int>(i);
  }
  return ends;
}

std::vector<size_t> PartOnce(std::vector<CTextLine>* lines, const TextBox& area, double scale,
                             std::vector<TextBox>* columns) {
  // A title over columns is read before them, even where it runs across none of their strips.
  if (const size_t title = CountHeadlines(*lines); title > 0) {
    if (auto ends = PartBody(lines, area, scale, title, 0, columns)) return std::move(*ends);
  }
  // A header or a footer across the page, set apart by a gap, is read before or after the columns.
  const std::vector<bool> breaks = Tool_MarkLineGaps(*lines, scale * kTextBlockGap);
  const auto first_break = std::ranges::find(breaks, true);
  const auto last_break = std::ranges::find(breaks | std::views::reverse, true);
  size_t head = first_break == breaks.end() ? 0 : first_break - breaks.begin() + 1;
  size_t foot = last_break == breaks.rend() ? 0 : last_break - breaks.rbegin() + 1;
  if (head > kMostFurnitureLines) head = 0;
  if (foot > kMostFurnitureLines || head + foot >= lines->size()) foot = 0;
  *columns = Tool_FindPageColumns(*lines, area, scale);
  if (columns->size() > 1) {
    // Where the columns run up through them, a running head or foot in a smaller face, as a title
    // with a page number far apart, is no line of the columns; headings atop the columns are not.
    const std::span<const CTextLine> all = *lines;
    const double body_size = SizeRange(all.subspan(head, all.size() - head - foot)).second;
    if (head > 0 && SizeRange(all.first(head)).second >= body_size) head = 0;
    if (foot > 0 && SizeRange(all.last(foot)).second >= body_size) foot = 0;
    std::vector<TextBox> whole = std::move(*columns);
    if (head > 0 || foot > 0) {
      if (auto ends = PartBody(lines, area, scale, head, foot, columns)) return std::move(*ends);
    }
    *columns = std::move(whole);
    return Tool_SplitLinesAtColumns(lines, *columns);
  }
  if (head > 0 || foot > 0) {
    if (auto ends = PartBody(lines, area, scale, head, foot, columns)) return std::move(*ends);
  }
  return PartBands(lines, area, scale, columns);
}

std::vector<size_t> PartNested(std::vector<CTextLine>* lines, const TextBox& area, double scale,
                               std::vector<TextBox>* columns, int depth) {
  const std::vector<size_t> ends = PartOnce(lines, area, scale, columns);
  if (columns->size() < 2 || depth == kMostNestedColumns) return ends;
  // Each column is parted again on its own, where the text that ran across its strips, as a title
  // over it and its neighbours, is no longer beside it.
  std::vector<CTextLine> all;
  std::vector<TextBox> all_columns;
  std::vector<size_t> all_ends;
  for (size_t column = 0, start = 0; column < columns->size(); start = ends[column++]) {
    std::vector<CTextLine> part(std::make_move_iterator(lines->begin() + start),
                                std::make_move_iterator(lines->begin() + ends[column]));
    std::vector<TextBox> inner;
    for (const size_t end : PartNested(&part, (*columns)[column], scale, &inner, depth + 1))
      all_ends.push_back(all.size() + end);
    all_columns.insert(all_columns.end(), inner.begin(), inner.end());
    all.insert(all.end(), std::make_move_iterator(part.begin()),
               std::make_move_iterator(part.end()));
  }
  *lines = std::move(all);
  *columns = std::move(all_columns);
  for (size_t i = 0; i < lines->size(); ++i) {
    for (CTextRun* run : (*lines)[i].runs) run->line = static_cast<int>(i);
  }
  return all_ends;
}

}  // namespace

std::vector<size_t> Tool_PartPageIntoColumns(std::vector<CTextLine>* lines, const TextBox& area,
                                             double scale, std::vector<TextBox>* columns) {
  return PartNested(lines, area, scale, columns, 1);
}

namespace {

// A column of notes is narrower than this part of the widest column of the page, and holds this
// many times fewer lines than the text beside it, or fewer: a column of times beside the acts of a
// timetable, or the facts of a box beside an article, hold more.
constexpr double kNoteColumnWidth = 1.0 / 3;
constexpr size_t kNoteLines = 2;

// The lines of a block that may be a note and those of the text beside it, on rows from the top
// down, as the two sides of a gutter give them: a line of each on one baseline shares a row.
struct NoteBeside {
  TextSpan note;
  TextSpan text;
  size_t level = 0;  // the note's lines that share a row with a line of the text
};

NoteBeside PlaceOnRows(std::span<const CTextLine> note, std::span<const CTextLine* const> text) {
  struct Row {
    double baseline = 0;
    double least = TextBox::kFarthest;
    double largest = 0;
    bool is_note = false;
  };
  std::vector<Row> rows;
  const auto add = [&](const CTextLine& line, bool is_note) {
    Row row{.is_note = is_note};
    bool any = false;
    for (const CTextRun* run : line.runs) {
      if (!IsText(*run)) continue;
      if (!any) row.baseline = run->GetEnd(false).point.y;
      any = true;
      row.least = std::min(row.least, run->FirstStyle().size);
      row.largest = std::max(row.largest, run->FirstStyle().size);
    }
    if (any) rows.push_back(row);
  };
  for (const CTextLine& line : note) add(line, true);
  for (const CTextLine* line : text) add(*line, false);
  std::ranges::stable_sort(rows, std::ranges::greater{}, &Row::baseline);
  NoteBeside spans;
  size_t index = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const bool shares = i > 0 && rows[i - 1].is_note != rows[i].is_note &&
                        std::abs(rows[i - 1].baseline - rows[i].baseline) <=
                            std::min(rows[i - 1].least, rows[i].least) * kLevel;
    if (i > 0 && !shares) ++index;
    TextSpan& span = rows[i].is_note ? spans.note : spans.text;
    span.Add(index, rows[i].least);
    span.largest = std::max(span.largest, rows[i].largest);
    spans.level += shares;
  }
  return spans;
}

}  // namespace

void Tool_ReadNotesAfterTheirText(std::vector<CTextBlock>* blocks,
                                  std::span<const size_t> block_columns,
                                  std::span<const TextBox> columns) {
  if (columns.size() < 2) return;
  double widest = 0;
  for (const TextBox& column : columns) widest = std::max(widest, column.Width());
  std::vector<std::vector<const CTextLine*>> lines(columns.size());
  for (size_t i = 0; i < block_columns.size(); ++i) {
    for (const CTextLine& line : (*blocks)[i].lines) lines[block_columns[i]].push_back(&line);
  }
  // The text beside a column of notes is the column before it, or after it at the left margin;
  // a head or a foot across the page stands beside no column.
  std::vector<std::optional<size_t>> text_of(columns.size());
  bool any = false;
  for (size_t column = 0; column < columns.size(); ++column) {
    if (columns[column].Width() >= widest * kNoteColumnWidth) continue;
    const size_t beside = column > 0 ? column - 1 : column + 1;
    if (beside >= columns.size() || columns[beside].Width() < widest * kNoteColumnWidth ||
        (columns[beside].right > columns[column].left &&
         columns[beside].left < columns[column].right) ||
        lines[column].size() * kNoteLines > lines[beside].size()) {
      continue;
    }
    text_of[column] = beside;
    any = true;
  }
  if (!any) return;
  std::vector<CTextBlock> text;
  std::vector<size_t> text_columns;
  std::vector<std::pair<size_t, CTextBlock>> notes;
  const auto is_note = [&](size_t i) {
    const std::optional<size_t> beside = text_of[block_columns[i]];
    if (!beside) return false;
    const NoteBeside rows = PlaceOnRows((*blocks)[i].lines, lines[*beside]);
    return Tool_IsMarginNote(rows.note, rows.text, rows.level);
  };
  for (size_t i = 0; i < block_columns.size(); ++i) {
    if (!is_note(i)) {
      text.push_back(std::move((*blocks)[i]));
      text_columns.push_back(block_columns[i]);
    } else {
      notes.emplace_back(*text_of[block_columns[i]], std::move((*blocks)[i]));
    }
  }
  // Each note goes after the last block of its text whose top is as high as the note's, or after
  // that text's first block.
  std::vector<std::vector<CTextBlock>> after(text.size() + 1);
  for (auto& [column, note] : notes) {
    size_t place = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (text_columns[i] != column) continue;
      if (place == 0 || text[i].box.top >= note.box.top) place = i + 1;
      if (text[i].box.top < note.box.top) break;
    }
    after[place].push_back(std::move(note));
  }
  std::vector<CTextBlock> all;
  all.reserve(blocks->size());
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i > 0) all.push_back(std::move(text[i - 1]));
    for (CTextBlock& note : after[i]) all.push_back(std::move(note));
  }
  std::ranges::move(blocks->begin() + block_columns.size(), blocks->end(), std::back_inserter(all));
  *blocks = std::move(all);
}
