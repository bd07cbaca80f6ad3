#pragma once

#include "tools-app/tools/text_export/layout/text_block.h"
#include "tools-app/tools/text_export/output/rtf_text.h"

// Writes the content of one block's section. The spaces are those around a plain block.
class CRtfBlockWriter {
 public:
  CRtfBlockWriter(CRtfText* rtf, const CTextBlock& block, double space_before, double space_after)
      : rtf_(*rtf), block_(block), space_before_(space_before), space_after_(space_after) {}

  void Write();

 private:
  void WriteColumnWidths();
  void WriteTable();
  void WriteCell(const CTextCell& cell);
  void WriteParagraphFormat(const CTextCell& cell, size_t index, double above);
  void WriteSegments(const CTextCell& cell, const CTextRun& paragraph);
  double FindAnchor(const CTextCell& cell, bool opens_block);

  CRtfText& rtf_;
  const CTextBlock& block_;
  double space_before_;
  double space_after_;
  std::optional<double> last_text_top_;
};
