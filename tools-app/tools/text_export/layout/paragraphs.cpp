#include <limits>
#include <set>

#include "tools-app/tools/text_export/layout/layout_passes.h"

namespace {

// Parts of the page.
constexpr double kLeastIndent = 0.00476;
constexpr double kSlack = 0.00238;
// Parts of the cell's width, by which a line stops short.
constexpr double kFullLine = 0.05;
constexpr double kShortLine = 0.15;

constexpr WStringView kBreakingEnds = W("\t (,-[{\u00A0\u00AD");

// A gap between words, as a part of the font size, that no justified line stretches to: what
// lies beyond is a column of a table, a note or a page number.
constexpr double kSetApart = 1.5;
constexpr size_t kLeastLeaderDots = 3;

bool IsLeaderDot(WChar c) { return c == '.' || c == 0x2026 || c == 0xB7; }

bool IsPageNumber(WChar c) {
  return (c >= '0' && c <= '9') || WStringView(W("ivxl")).find(c) != WStringView::npos;
}

// Whether the text ends in a page number that dots lead to, as a line of a table of contents does.
bool EndsInLeader(WStringView text) {
  const auto count = [&](auto&& is_counted) {
    size_t found = 0;
    for (; !text.empty() && (is_counted(text.back()) || Tool_IsBlank(text.back()));
         text.remove_suffix(1)) {
      if (is_counted(text.back())) found += text.back() == 0x2026 ? kLeastLeaderDots : 1;
    }
    return found;
  };
  return count(IsPageNumber) > 0 && count(IsLeaderDot) >= kLeastLeaderDots;
}

// The lines of the cell that are set out in columns rather than run as text: each stays a line.
std::set<int> FindSetOutLines(const TextRuns& runs) {
  std::set<int> lines;
  WString text;  // of the line so far
  const CTextRun* before = nullptr;
  for (size_t i = 0; i < runs.size(); ++i) {
    const CTextRun& run = *runs[i];
    text.append(run.Text()).push_back(' ');
    if ((i + 1 == runs.size() || runs[i + 1]->line != run.line) && EndsInLeader(text))
      lines.insert(run.line);
    if (i + 1 < runs.size() && runs[i + 1]->line != run.line) text.clear();
    if (run.IsAllSpace() || run.StartsWithPicture()) continue;
    if (before && before->line == run.line &&
        run.TrimmedLeft() - before->TrimmedRight() >= before->LastStyle().size * kSetApart) {
      lines.insert(run.line);
    }
    before = &run;
  }
  return lines;
}

// The width of the first word of the line that starts at `runs[first]`: a word drawn in pieces,
// a character at a time as much text of East Asia is, reaches over all of them.
double FirstWordWidth(std::span<CTextRun* const> runs, size_t first) {
  size_t last = first;
  while (last + 1 < runs.size() && runs[last + 1]->line == runs[first]->line &&
         !runs[last + 1]->StartsWithPicture() && !runs[last]->IsWordBreakBefore(*runs[last + 1])) {
    ++last;
  }
  return runs[last]->TrimmedRight() - runs[first]->TrimmedLeft();
}

// `run` is the first of a new line, whose first word is `word` wide.
bool StartsParagraph(const CTextRun& run, double word, const CTextRun& paragraph,
                     const TextBox& cell, double scale) {
  if (run.box.left - cell.left >= scale * kLeastIndent) return true;
  if (std::abs(paragraph.box.right - cell.right) <= std::abs(cell.Width() * kFullLine))
    return false;
  const double room = cell.right - paragraph.TrimmedRight();
  if (room < 0 || room >= cell.Width() * kShortLine) return true;
  return word > room + scale * kSlack &&
         kBreakingEnds.find(paragraph.Text().back()) == WStringView::npos;
}

// The cell as its running text fills it: a note or a row of a table beside the text, or wider
// than it, leaves its lines as full as they are.
TextBox FindRunningText(const CTextCell& cell, const std::set<int>& set_out) {
  if (set_out.empty()) return cell.box;
  double right = -std::numeric_limits<double>::infinity();
  for (const CTextRun* run : cell.runs) {
    if (!set_out.contains(run->line) && !run->IsAllSpace())
      right = std::max(right, run->TrimmedRight() + run->FirstStyle().size);
  }
  TextBox box = cell.box;
  if (right > box.left) box.right = std::min(box.right, right);
  return box;
}

// The lines beside a large initial start right of it.
TextBox BesideInitial(const TextBox& running, const CTextRun& paragraph, const CTextRun& line) {
  const std::optional<TextPoint> initial = paragraph.BesideInitial();
  if (!initial || line.box.top <= initial->y) return running;
  TextBox beside = running;
  beside.left = std::max(beside.left, initial->x);
  return beside;
}

}  // namespace

void Tool_JoinParagraphs(CTextCell* cell, double scale, WordSpaceMode mode) {
  const std::set<int> set_out = FindSetOutLines(cell->runs);
  const TextBox running = FindRunningText(*cell, set_out);
  TextRuns paragraphs;
  size_t line_start = 0;  // where the paragraph's last line starts in its text
  const auto end_line = [&] {
    if (!paragraphs.empty()) paragraphs.back()->PutInReadingOrder(line_start);
  };
  for (size_t i = 0; i < cell->runs.size(); ++i) {
    CTextRun* run = cell->runs[i];
    CTextRun* paragraph = paragraphs.empty() ? nullptr : paragraphs.back();
    const bool new_line = !paragraph || run->line != paragraph->line;
    if (new_line) end_line();
    // A line set out in columns is never run on into, nor from.
    const bool starts =
        !paragraph ||
        (new_line && (set_out.contains(run->line) || set_out.contains(paragraph->line) ||
                      StartsParagraph(*run, FirstWordWidth(cell->runs, i), *paragraph,
                                      BesideInitial(running, *paragraph, *run), scale)));
    if (starts) {
      run->paragraph_start = {run->box.left, run->box.top};
      paragraphs.push_back(run);
      line_start = 0;
      continue;
    }
    paragraph->JoinWith(*run, new_line, mode);
    if (new_line) {
      // A soft hyphen that the join took away leaves the run's text at the end all the same.
      line_start = paragraph->Text().size() - run->Text().size();
      while (line_start < paragraph->Text().size() && Tool_IsBlank(paragraph->Text()[line_start]))
        ++line_start;
    }
    // The right edge, and the line, are those of the paragraph's last line.
    paragraph->box.right = std::min(run->box.right, cell->box.right);
    paragraph->line = run->line;
  }
  end_line();
  for (CTextRun* paragraph : paragraphs) paragraph->ShowSoftHyphens();
  cell->runs = std::move(paragraphs);
}
