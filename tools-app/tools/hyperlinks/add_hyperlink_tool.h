#pragma once

#include "tools-app/tools/pdf_tools/rewriting_tools.h"

// Lays a web link over every occurrence of the rules' texts, as each document is saved.
class CAddHyperlinkTool final : public CRewritingTool {
 public:
  CAddHyperlinkTool();

 protected:
  bool Save(CStageListener& listener) override;
  // Without rules, all that it does is write the files again with the options file's settings.
  void WarnUnattended(CStageListener& listener) override;
  ErrCode SaveDocument(CStageListener& listener, CDocumentItem& document) override;
};
