#include <limits>
#include <numeric>

#include "tools-app/tools/text_export/layout/layout_passes.h"
#include "tools-app/tools/text_export/layout/shown_order.h"

namespace {

// The unit of gutter widths, as a part of the page.
constexpr double kGutterUnit = 0.00405;
constexpr double kTableGutter = 8.5;
constexpr double kLastTableGutter = 4.25;
constexpr double kLabelGutter = 1.7;
// A strip this wide, as a part of the page, may part a column from another on one line alone.
constexpr double kLoneLineGutter = 0.0162;

constexpr size_t kLeastColumnLines = 17;
constexpr size_t kMostTextColumns = 7;
constexpr size_t kMostLabelColumns = 3;
constexpr double kNarrowColumn = 0.1;  // of the page
constexpr double kUnevenShares = 1.5;
constexpr double kLastColumnShare = 0.2;
constexpr double kLabelShare = 0.15;
constexpr double kRowGap = kTextBlockGap * 0.9;

using Columns = std::vector<TextBox>;

Columns CutAtGutters(const TextBox& block, const std::vector<TextBox>& gutters) {
  Columns columns = {block};
  for (const TextBox& gutter : gutters) {
    columns.back().right = gutter.left;
    columns.push_back({gutter.right, block.top, block.right, block.bottom});
  }
  return columns;
}

// 0 when the run starts, or has its middle, inside the column.
double DistanceFrom(const TextBox& column, const CTextRun& run) {
  const auto distance = [&](double x) {
    return std::max({column.left - x, x - column.right, 0.0});
  };
  return std::min(distance(run.box.left), distance(run.box.MiddleX()));
}

size_t NearestColumn(const Columns& columns, const CTextRun& run) {
  return std::ranges::min_element(
             columns, {}, [&](const TextBox& column) { return DistanceFrom(column, run); }) -
         columns.begin();
}

// Each column's part of the block's characters; empty when there are none.
std::vector<double> MeasureShares(const CTextBlock& block, const Columns& columns) {
  std::vector<double> shares(columns.size());
  for (const CTextLine& line : block.lines) {
    for (const CTextRun* run : line.runs) {
      if (run->StartsWithPicture() || run->IsAllSpace()) continue;
      shares[NearestColumn(columns, *run)] += static_cast<double>(run->Text().size());
    }
  }
  const double total = std::accumulate(shares.begin(), shares.end(), 0.0);
  if (total == 0) return {};
  for (double& share : shares) share /= total;
  return shares;
}

TextBlockKind Classify(const CTextBlock& block, const Columns& columns, double scale) {
  const size_t count = columns.size();
  const std::vector<double> shares =
      count > 1 ? MeasureShares(block, columns) : std::vector<double>();
  if (shares.empty()) return TextBlockKind::kPlain;
  const auto gutter = [&](size_t i) {
    return (columns[i].left - columns[i - 1].right) / (scale * kGutterUnit);
  };
  const bool is_long = block.lines.size() >= kLeastColumnLines && count <= kMostTextColumns;

  TextBlockKind kind = is_long ? TextBlockKind::kColumns : TextBlockKind::kPlain;
  size_t last_decisive = 0;
  for (size_t i = 1; i < count; ++i) {
    if (std::min(columns[i - 1].Width(), columns[i].Width()) <= scale * kNarrowColumn ||
        shares[i] / kUnevenShares > shares[i - 1] || gutter(i) >= kTableGutter) {
      kind = TextBlockKind::kTable;
    }
    const bool sets_off_last = i == count - 1 && count > 2 && block.lines.size() > 1 &&
                               gutter(i) >= kLastTableGutter && shares[i] > kLastColumnShare;
    if (sets_off_last && kind != TextBlockKind::kColumns) kind = TextBlockKind::kTable;
    if (sets_off_last || gutter(i) >= kTableGutter) last_decisive = i;
  }
  if (kind != TextBlockKind::kTable) return kind;
  if (shares[0] > 0 && shares[0] < kLabelShare && gutter(1) >= kLabelGutter &&
      count <= kMostLabelColumns) {
    return last_decisive > 1 ? TextBlockKind::kTable : TextBlockKind::kLabelTable;
  }
  return last_decisive > 0 ? TextBlockKind::kTable : TextBlockKind::kPlain;
}

// How the text of one column fills the block's lines: the lines that hold text in the column.
struct ColumnFill : TextSpan {
  size_t words = 0;
  size_t full_lines = 0;
};

// Running text sets a few words on every line, most lines nearly as wide as the column.
constexpr size_t kLeastRunningLines = 3;
constexpr size_t kLeastWordsPerLine = 3;
constexpr double kFullLineWidth = 0.6;
constexpr double kShareOfFullLines = 2.0 / 3;

std::vector<ColumnFill> MeasureFill(const CTextBlock& block, const Columns& columns) {
  struct LineSpan {
    double left = std::numeric_limits<double>::infinity();
    double right = -std::numeric_limits<double>::infinity();
    size_t words = 0;
    double least = TextBox::kFarthest;
    double largest = 0;
    const CTextRun* last = nullptr;
  };
  std::vector<std::vector<LineSpan>> spans(columns.size(),
                                           std::vector<LineSpan>(block.lines.size()));
  std::vector<double> lefts(columns.size(), std::numeric_limits<double>::infinity());
  std::vector<double> rights(columns.size(), -std::numeric_limits<double>::infinity());
  for (size_t i = 0; i < block.lines.size(); ++i) {
    for (const CTextRun* run : block.lines[i].runs) {
      if (run->StartsWithPicture() || run->IsAllSpace()) continue;
      const size_t column = NearestColumn(columns, *run);
      LineSpan& span = spans[column][i];
      span.words += !span.last || span.last->IsWordBreakBefore(*run);
      span.last = run;
      span.least = std::min(span.least, run->FirstStyle().size);
      span.largest = std::max(span.largest, run->FirstStyle().size);
      span.left = std::min(span.left, run->TrimmedLeft());
      span.right = std::max(span.right, run->TrimmedRight());
      lefts[column] = std::min(lefts[column], span.left);
      rights[column] = std::max(rights[column], span.right);
    }
  }
  std::vector<ColumnFill> fills(columns.size());
  for (size_t column = 0; column < columns.size(); ++column) {
    ColumnFill& fill = fills[column];
    const double full = (rights[column] - lefts[column]) * kFullLineWidth;
    for (size_t i = 0; i < block.lines.size(); ++i) {
      const LineSpan& span = spans[column][i];
      if (span.words == 0) continue;
      fill.Add(i, span.least);
      fill.largest = std::max(fill.largest, span.largest);
      fill.words += span.words;
      fill.full_lines += span.right - span.left >= full;
    }
  }
  return fills;
}

bool IsRunning(const ColumnFill& fill) {
  return fill.lines >= kLeastRunningLines && fill.words >= kLeastWordsPerLine * fill.lines &&
         static_cast<double>(fill.full_lines) >=
             kShareOfFullLines * static_cast<double>(fill.lines);
}

// A column of running text that ends after a line or two beside longer ones, as the last of an
// article does: it starts at the top, with a few words on every line, all but its last full.
bool IsShortRunning(const ColumnFill& fill) {
  return fill.lines > 0 && fill.lines < kLeastRunningLines && fill.first == 0 &&
         fill.last + 1 == fill.lines && fill.words >= kLeastWordsPerLine * fill.lines &&
         fill.full_lines + 1 >= fill.lines;
}

// Of the baselines that text of two columns share a line on, the part that are level.
constexpr double kLevelBaselines = 0.1;  // of the smaller size

const CTextRun* FirstRunIn(const CTextLine& line, const Columns& columns, size_t column) {
  for (const CTextRun* run : line.runs) {
    if (!run->StartsWithPicture() && !run->IsAllSpace() && NearestColumn(columns, *run) == column)
      return run;
  }
  return nullptr;
}

// A note in the margin stands in the first column or the last, beside the column next to it. Its
// lines need not be level with those of the text, and then each lies between two of them.
bool IsNote(const CTextBlock& block, const Columns& columns, std::span<const ColumnFill> fills,
            size_t column) {
  if (fills.size() < 2 || (column != 0 && column + 1 != fills.size())) return false;
  const size_t text = column == 0 ? 1 : column - 1;
  size_t level = 0;
  for (const CTextLine& line : block.lines)
    level += FirstRunIn(line, columns, column) && FirstRunIn(line, columns, text);
  return Tool_IsMarginNote(fills[column], fills[text], level);
}

// Whether the text of `column` is set on baselines of its own beside the running text of
// `running`, as a box of facts or a caption beside an article is: no row of a table, whose cells
// stand level.
bool IsAside(const CTextBlock& block, const Columns& columns, size_t column, size_t running) {
  size_t shared = 0;
  size_t level = 0;
  for (const CTextLine& line : block.lines) {
    const CTextRun* own = FirstRunIn(line, columns, column);
    const CTextRun* other = own ? FirstRunIn(line, columns, running) : nullptr;
    if (!other) continue;
    ++shared;
    const double size = std::min(own->FirstStyle().size, other->FirstStyle().size);
    level += std::abs(own->GetEnd(false).point.y - other->GetEnd(false).point.y) <=
             size * kLevelBaselines;
  }
  return shared > 0 && 2 * level < shared;
}

// The columns at a side of running text that are no running text and stand on baselines of their
// own become one, which is read as the lines of a block of its own.
void MergeAsides(const CTextBlock& block, Columns* columns) {
  if (columns->size() < 3) return;
  const std::vector<ColumnFill> fills = MeasureFill(block, *columns);
  const auto running = [&](size_t i) { return IsRunning(fills[i]); };
  size_t last_running = columns->size();
  for (size_t i = 0; i < columns->size(); ++i) {
    if (running(i)) last_running = i;
  }
  if (last_running + 2 >= columns->size()) return;
  for (size_t i = last_running + 1; i < columns->size(); ++i) {
    if (!IsAside(block, *columns, i, last_running)) return;
  }
  columns->at(last_running + 1).right = columns->back().right;
  columns->resize(last_running + 2);
}

// Columns of running text, and notes and asides beside it, are read one after the other, whether
// they are far apart or near, long or short.
bool IsRunningText(const CTextBlock& block, const Columns& columns) {
  if (columns.size() < 2) return false;
  const std::vector<ColumnFill> fills = MeasureFill(block, columns);
  bool has_running = false;
  for (size_t i = 0; i < fills.size(); ++i) {
    const bool is_running = IsRunning(fills[i]);
    if (!is_running && !IsNote(block, columns, fills, i) && !IsShortRunning(fills[i]) &&
        !(i + 1 == fills.size() && i > 0 && IsRunning(fills[i - 1]) &&
          IsAside(block, columns, i, i - 1))) {
      return false;
    }
    has_running = has_running || is_running;
  }
  return has_running;
}

// Columns whose text stands on baselines of its own beside each of its neighbours, as groups of
// lines set side by side in a letter's or an invoice's head are, are read one after the other.
bool AreSetApart(const CTextBlock& block, const Columns& columns) {
  if (columns.size() < 2) return false;
  for (size_t i = 1; i < columns.size(); ++i) {
    const TextBox gutter{columns[i - 1].right, block.box.top, columns[i].left, block.box.bottom};
    if (!Tool_SidesAreNotLevel(block.lines, gutter)) return false;
  }
  return true;
}

bool HasLabel(std::span<const CTextLine> lines, const TextBox& column) {
  return std::ranges::any_of(lines, [&](const CTextLine& line) {
    return std::ranges::any_of(
        line.runs, [&](const CTextRun* run) { return DistanceFrom(column, *run) == 0; });
  });
}

// The index behind each row's last line. Empty for a label table that turns out to have no labels.
std::vector<size_t> FindRowEnds(const CTextBlock& block, const Columns& columns, double scale) {
  if (!block.IsTable()) return {block.lines.size()};
  const std::vector<bool> breaks = Tool_MarkLineGaps(block.lines, scale * kRowGap);
  const bool has_breaks = std::ranges::count(breaks, true) > 0;
  const bool needs_labels = block.kind == TextBlockKind::kLabelTable;
  const bool first_labelled = HasLabel(block.lines.first(1), columns[0]);
  bool labelled = first_labelled;

  std::vector<size_t> ends = {1};
  for (size_t last = 1; last < block.lines.size(); ++last) {
    const bool is_final = last == breaks.size();
    if (has_breaks && !is_final && !breaks[last]) continue;
    const bool has_label =
        HasLabel(block.lines.subspan(ends.back(), last + 1 - ends.back()), columns[0]);
    labelled = labelled || (has_label && !is_final);
    if (needs_labels && (!has_label || (last == 1 && !first_labelled))) ends.pop_back();
    ends.push_back(last + 1);
  }
  if (needs_labels && !labelled) ends.clear();
  return ends;
}

void FillCells(CTextBlock* block, const Columns& columns, const std::vector<size_t>& row_ends) {
  block->cells.clear();
  for (size_t row = 0, first = 0; row < row_ends.size(); first = row_ends[row++]) {
    const auto lines = block->lines.subspan(first, row_ends[row] - first);
    for (size_t i = 0; i < columns.size(); ++i) {
      block->cells.push_back(
          {{columns[i].left, lines.front().top, columns[i].right, lines.back().bottom}, i, row});
    }
    const auto cells = std::span(block->cells).last(columns.size());
    for (const CTextLine& line : lines) {
      for (CTextRun* run : line.runs)
        cells[columns.size() == 1 ? 0 : NearestColumn(columns, *run)].Add(run);
    }
  }
}

// Of a page written from right to left, whose columns are read from the right.
bool ReadsFromRight(const CTextBlock& block) {
  LetterDirections directions;
  for (const CTextLine& line : block.lines) {
    for (const CTextRun* run : line.runs) {
      if (!run->StartsWithPicture()) directions.Count(run->Text());
    }
  }
  return directions.ReadFromRight();
}

// A note in the margin of a block of running text, in a smaller face, is read after the column it
// stands beside, at the left margin too: text in the face of its neighbour, as the last lines of an
// article or the words that begin lines of code, stays in its place.
void ReadNotesAfterTheirText(CTextBlock* block, const Columns& columns) {
  if (columns.size() < 2 || block->cells.size() != columns.size()) return;
  const std::vector<ColumnFill> fills = MeasureFill(*block, columns);
  const auto cell_of = [&](size_t column) {
    return std::ranges::find(block->cells, column, &CTextCell::column);
  };
  for (const size_t column : {size_t{0}, columns.size() - 1}) {
    const size_t beside = column == 0 ? 1 : column - 1;
    if (!Tool_IsMarginNote(fills[column], fills[beside], 0)) continue;
    const auto note = cell_of(column);
    const auto text = cell_of(beside);
    if (note < text) std::rotate(note, note + 1, text + 1);
  }
}

// Whether a line of the block holds two runs of text at least `width` apart.
bool HasWideGap(const CTextBlock& block, double width) {
  return std::ranges::any_of(block.lines, [&](const CTextLine& line) {
    double end = std::numeric_limits<double>::infinity();
    for (const CTextRun* run : line.runs) {
      if (run->IsAllSpace()) continue;
      const bool is_picture = run->StartsWithPicture();
      if ((is_picture ? run->box.left : run->TrimmedLeft()) - end >= width) return true;
      end = is_picture ? run->box.right : run->TrimmedRight();
    }
    return false;
  });
}

void MakePlain(CTextBlock* block) {
  block->kind = TextBlockKind::kPlain;
  FillCells(block, {block->box}, {block->lines.size()});
}

// Without tables, only columns of running text are told apart.
void Divide(CTextBlock* block, double scale, bool find_tables) {
  Columns columns = CutAtGutters(block->box, Tool_FindGutters(*block, scale * kGutterUnit));
  MergeAsides(*block, &columns);
  bool is_running = IsRunningText(*block, columns) || AreSetApart(*block, columns);
  if (!is_running && HasWideGap(*block, scale * kLoneLineGutter)) {
    // A column of running text may end after its first line beside full ones, where a wide strip
    // parts it from them on that line alone.
    Columns with_lone = CutAtGutters(
        block->box, Tool_FindGutters(*block, scale * kGutterUnit, scale * kLoneLineGutter));
    MergeAsides(*block, &with_lone);
    if (with_lone.size() > columns.size() && IsRunningText(*block, with_lone)) {
      columns = std::move(with_lone);
      is_running = true;
    }
  }
  block->kind = is_running ? TextBlockKind::kColumns : Classify(*block, columns, scale);
  if (!find_tables && block->kind != TextBlockKind::kColumns) return MakePlain(block);
  if (block->kind == TextBlockKind::kLabelTable) {
    columns.resize(2);
    columns.back().right = block->box.right;
  }
  const std::vector<size_t> row_ends = FindRowEnds(*block, columns, scale);
  if (block->kind == TextBlockKind::kPlain || row_ends.empty()) return MakePlain(block);
  FillCells(block, columns, row_ends);
  if (block->kind == TextBlockKind::kColumns && ReadsFromRight(*block))
    std::ranges::reverse(block->cells);
  if (block->kind == TextBlockKind::kColumns) ReadNotesAfterTheirText(block, columns);
  for (CTextCell& cell : block->cells) {
    // A table starts where its text starts.
    if (block->IsTable() && cell.column == 0 && cell.extent > 0)
      cell.box.left = cell.box.right - cell.extent;
  }
}

}  // namespace

void Tool_FindColumnsAndTables(std::vector<CTextBlock>* blocks, double scale, bool find_tables) {
  for (CTextBlock& block : *blocks)
    scale > 0 ? Divide(&block, scale, find_tables) : MakePlain(&block);

  const auto is_labelled = [&](size_t i) {
    return i < blocks->size() && (*blocks)[i].kind == TextBlockKind::kLabelTable;
  };
  for (size_t i = 0; i < blocks->size(); ++i) {
    // One labelled line makes no list.
    if (is_labelled(i) && (*blocks)[i].lines.size() == 1 && !is_labelled(i - 1) &&
        !is_labelled(i + 1)) {
      MakePlain(&(*blocks)[i]);
    }
  }
}
