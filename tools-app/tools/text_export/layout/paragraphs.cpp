#include "tools-app/tools/text_export/layout/layout_passes.h"

namespace {

// Parts of the page.
constexpr double kLeastIndent = 0.00476;
constexpr double kSlack = 0.00238;
// Parts of the cell's width, by which a line stops short.
constexpr double kFullLine = 0.05;
constexpr double kShortLine = 0.15;

constexpr WStringView kBreakingEnds = W("\t (,-[{\u00A0");

// `run` is the first of a new line.
bool StartsParagraph(const CTextRun& run, const CTextRun& paragraph, const TextBox& cell,
                     double scale) {
  if (run.box.left - cell.left >= scale * kLeastIndent) return true;
  if (std::abs(paragraph.box.right - cell.right) <= std::abs(cell.Width() * kFullLine))
    return false;
  const double room = cell.right - paragraph.TrimmedRight();
  if (room < 0 || room >= cell.Width() * kShortLine) return true;
  return run.TrimmedWidth() > room + scale * kSlack &&
         kBreakingEnds.find(paragraph.Text().back()) == WStringView::npos;
}

}  // namespace

void Tool_JoinParagraphs(CTextCell* cell, double scale, WordSpaceMode mode) {
  TextRuns paragraphs;
  for (CTextRun* run : cell->runs) {
    CTextRun* paragraph = paragraphs.empty() ? nullptr : paragraphs.back();
    const bool new_line = !paragraph || run->line != paragraph->line;
    if (!paragraph || (new_line && StartsParagraph(*run, *paragraph, cell->box, scale))) {
      run->paragraph_start = {run->box.left, run->box.top};
      paragraphs.push_back(run);
      continue;
    }
    paragraph->JoinWith(*run, new_line, mode);
    // The right edge, and the line, are those of the paragraph's last line.
    paragraph->box.right = std::min(run->box.right, cell->box.right);
    paragraph->line = run->line;
  }
  cell->runs = std::move(paragraphs);
}
