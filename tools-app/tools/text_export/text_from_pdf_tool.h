#pragma once

#include "tools-app/tools/pipeline/pdf_input_tool.h"

// The values of "Extraction.Text.Mode" and "Extraction.Text.Type".
enum class TextExportGrouping { kOneToOne = 0, kOnePageToOne = 1, kAllToOne = 2 };
enum class TextExportType { kRtf = 0, kDoc = 1, kPlain = 2 };

// Converts PDF files to RTF, Word documents or plain text.
class CTextFromPdfTool final : public CPdfInputTool {
 public:
  CTextFromPdfTool();

 protected:
  uint32_t RightsNeeded(bool /*is_interactive*/) const override { return kPdfRightCopy; }
  bool GathersSources() const override {
    return Settings().GetInt<TextExportGrouping>(kKeyExtractionTextMode) ==
           TextExportGrouping::kAllToOne;
  }
  bool Save(CStageListener& listener) override;
};
