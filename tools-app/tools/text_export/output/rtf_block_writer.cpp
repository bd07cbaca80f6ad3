#include "tools-app/tools/text_export/output/rtf_block_writer.h"

#include "tools-app/tools/text_export/layout/shown_order.h"

void CRtfBlockWriter::Write() {
  if (block_.IsTable()) return WriteTable();
  const bool has_columns = block_.kind == TextBlockKind::kColumns;
  if (has_columns) WriteColumnWidths();
  for (size_t i = 0; i < block_.cells.size(); ++i) {
    // Each column of the page starts a column of the section, however full the one before it.
    if (has_columns && i > 0) rtf_.Add("\\column");
    WriteCell(block_.cells[i]);
  }
}

void CRtfBlockWriter::WriteColumnWidths() {
  const auto& cells = block_.cells;
  rtf_.Format("\\cols%d", cells.size());
  for (size_t i = 0; i < cells.size(); ++i) {
    rtf_.Format("\\colno%d\\colw%d", i + 1, Tool_ToTwips(cells[i].box.Width()));
    if (i + 1 < cells.size())
      rtf_.Format("\\colsr%d", Tool_ToTwips(cells[i + 1].box.left - cells[i].box.right));
  }
}

void CRtfBlockWriter::WriteTable() {
  const auto& cells = block_.cells;
  double indent = cells.front().box.right;
  for (const CTextCell& cell : cells) {
    if (cell.column == 0 && cell.extent != 0) indent = std::min(indent, cell.box.left);
  }
  rtf_.Add("{\\f0\\fs8\\clftsWidth3");
  for (size_t i = 0; i < cells.size(); ++i) {
    const CTextCell& cell = cells[i];
    if (cell.column == 0) {
      rtf_.Format("{\\trowd\\pard\\ql\\li0\\ri0\\widctlpar\\intbl\\trleft%d",
                  Tool_ToTwips(indent - block_.box.left));
    }
    const bool ends_row = i + 1 == cells.size() || cells[i + 1].row != cell.row;
    const double right = ends_row ? cell.box.right : cells[i + 1].box.left;
    rtf_.Format("\\clwWidth%d\\cellx%d ", Tool_ToTwips(right - cell.box.left),
                Tool_ToTwips(right - block_.box.left));
    WriteCell(cell);
    rtf_.Add(ends_row ? "\\cell\\row}" : "\\cell");
  }
  rtf_.Add("}");
}

void CRtfBlockWriter::WriteCell(const CTextCell& cell) {
  bool had_text = false;
  for (size_t i = 0; i < cell.runs.size(); ++i) {
    const CTextRun& paragraph = *cell.runs[i];
    // Pictures float, so they take no room above the first text; a single one is left its place.
    const double above =
        had_text || i == 1 ? cell.runs[i - 1]->box.bottom : cell.box.top + space_before_;
    WriteParagraphFormat(cell, i, above);
    WriteSegments(cell, paragraph);
    if (paragraph.IsPictureOnly(false)) continue;
    had_text = true;
    if (!block_.IsTable() || i + 1 < cell.runs.size()) rtf_.Add("\\par");
  }
}

void CRtfBlockWriter::WriteParagraphFormat(const CTextCell& cell, size_t index, double above) {
  const CTextRun& paragraph = *cell.runs[index];
  const auto inset = [&](double x) {
    return Tool_ToTwips(std::min(std::max(x - cell.box.left, 0.0), cell.box.Width() / 2));
  };
  const int32_t left = inset(paragraph.box.left);
  const int32_t first = inset(paragraph.paragraph_start.x);
  const bool in_table = block_.IsTable();
  const bool has_spacing = !in_table && !paragraph.IsPictureOnly(false);
  const double before = has_spacing ? above - paragraph.paragraph_start.y : 0;
  const double after = has_spacing && index + 1 == cell.runs.size() ? space_after_ : 0;

  rtf_.Add(in_table ? "\\pard\\intbl" : "\\pard");
  // A paragraph of a script written from the right runs from the right, so that a word processor
  // aligns it there and sets the words of other scripts in it where they are read.
  LetterDirections directions;
  directions.Count(paragraph.Text());
  if (directions.ReadFromRight()) rtf_.Add("\\rtlpar");
  const std::pair<std::string_view, int32_t> words[] = {
      {"sb", Tool_ToTwips(std::max(before, 0.0))},
      {"sa", Tool_ToTwips(std::max(after, 0.0))},
      {"fi", first >= left ? first - left : first},
      {"li", left}};
  for (const auto& [word, value] : words) {
    if (in_table || value != 0) rtf_.Format("\\%s%d", word, value);
  }
}

void CRtfBlockWriter::WriteSegments(const CTextCell& cell, const CTextRun& paragraph) {
  if (!paragraph.IsPictureOnly(true)) last_text_top_ = paragraph.box.top;
  size_t start = 0;
  for (const CTextRun::Segment& segment : paragraph.Segments()) {
    if (const PlacedPicture* picture = segment.style->picture) {
      const bool opens_block =
          start == 0 && &cell == &block_.cells.front() && &paragraph == cell.runs.front();
      rtf_.AddPicture(*picture, cell.box.left, FindAnchor(cell, opens_block));
    } else {
      rtf_.AddStyledText(*segment.style, paragraph.Text().substr(start, segment.length));
    }
    start += segment.length;
  }
}

// A picture hangs on the text before it, or else on the top of its block. A block of pictures only
// gets an empty paragraph for that.
double CRtfBlockWriter::FindAnchor(const CTextCell& cell, bool opens_block) {
  constexpr double kNudge = 0.1;
  if (last_text_top_) return *last_text_top_;
  const bool has_text = std::ranges::any_of(block_.cells, [](const CTextCell& other) {
    return !std::ranges::all_of(other.runs,
                                [](const CTextRun* run) { return run->IsPictureOnly(true); });
  });
  if (!has_text && opens_block) {
    rtf_.Format("{\\f0\\fs4\\sb%d\\sa0\\li0\\fi0\\par}", Tool_ToTwips(space_before_));
  }
  return (has_text ? block_.box.top : cell.box.top) + space_before_ + kNudge;
}
