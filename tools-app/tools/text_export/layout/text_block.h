#pragma once

#include "tools-app/tools/text_export/layout/text_run.h"

using TextRuns = std::vector<CTextRun*>;

struct CTextLine {
  double top = 0;
  double bottom = 0;
  TextRuns runs;  // from left to right
};

struct CTextCell {
  void Add(CTextRun* run) {
    extent = std::max(extent, std::min(box.right - run->box.left, box.Width()));
    runs.push_back(run);
  }

  TextBox box;
  size_t column = 0;
  size_t row = 0;
  double extent = 0;  // from the leftmost text to the right edge
  TextRuns runs;      // in the end, one for each paragraph
};

enum class TextBlockKind {
  kPlain,
  kColumns,
  kTable,
  kLabelTable,  // its first column holds numbers, bullets or short captions
};

// Lines that stand together, set off from the others by larger gaps.
struct CTextBlock {
  bool IsTable() const {
    return kind == TextBlockKind::kTable || kind == TextBlockKind::kLabelTable;
  }

  TextBox box;
  std::span<const CTextLine> lines;
  TextBlockKind kind = TextBlockKind::kPlain;
  std::vector<CTextCell> cells;  // row by row
};
