#include "tools-app/tools/hyperlinks/add_hyperlink_tool.h"

#include "base/error_registry.h"
#include "base/scope_exit.h"
#include "resources/pdfkorrin3/icons.h"
#include "tools-app/model/items/document_item.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/failure_report.h"
#include "tools-app/tools/hyperlinks/link_placer.h"
#include "tools-app/tools/hyperlinks/page_text.h"
#include "tools-app/tools/pipeline/output_namer.h"

namespace {

constexpr ToolInfo kAddHyperlink = {ToolId::kAddHyperlink,
                                    W("AddHyperlink"),
                                    ToolGroup::kReadsPdf,
                                    W("Add hyperlink in PDF document"),
                                    W("Find text/Add hyperlink for the text"),
                                    {},
                                    IDI_TOOL_HYPERLINKS};

// What the warning of a page says was left out.
constexpr std::string_view kTooFar =
    "it places text 10000000 points or more from the corner of the page, and that text gets no "
    "link";

// Text that cannot be read gets no links; text too far from the page's corner gets none, with
// kWarnEditLeftOut.
ErrCode AddLinks(CPdfEditDocument* document, uint32_t page, std::span<const HyperlinkRule> rules,
                 bool case_sensitive) {
  CPageText text;
  text.Read(document, page);
  CLinkPlacer placer(document, page);
  bool left_out_far = false;
  for (const HyperlinkRule& rule : rules) {
    for (const TextBox& box : text.Search(rule.text, case_sensitive, &left_out_far))
      RETURN_IF_FAILED(placer.Place(box, rule));
  }
  return left_out_far ? Err_FailWith(kWarnEditLeftOut, std::string(kTooFar)) : kOk;
}

}  // namespace

CAddHyperlinkTool::CAddHyperlinkTool()
    : CRewritingTool(kAddHyperlink, kPartSettings, kPdfRightAnnotate) {}

bool CAddHyperlinkTool::Save(CStageListener& listener) {
  const bool saved = CRewritingTool::Save(listener);
  // Another run, perhaps with other rules, starts from the files again.
  for (CDocumentItem* source : Sources().All<CDocumentItem>()) source->edit_document.reset();
  return saved;
}

void CAddHyperlinkTool::WarnUnattended(CStageListener& listener) {
  std::vector<HyperlinkRule> rules;
  Tool_LoadHyperlinkRules(Settings(), &rules);
  if (rules.empty()) Warn(listener, kWarnAppNoLinkRules, Info().internal_name);
}

ErrCode CAddHyperlinkTool::SaveDocument(CStageListener& listener, CDocumentItem& item) {
  // A file whose pages to link are gone in part would be written with fewer links than asked.
  if (!TakesRangeOf(listener, item)) return kWarnNothingWritten;
  RETURN_IF_FAILED(CRewritingTool::SaveDocument(listener, item));
  std::vector<HyperlinkRule> rules;
  const bool case_sensitive = Tool_LoadHyperlinkRules(Settings(), &rules);
  if (rules.empty()) return kOk;

  CPdfEditDocument* document = item.edit_document.get();
  const CScopeExit end([&] { PDFE_EndTextExtraction(document); });
  RETURN_IF_FAILED(PDFE_BeginTextExtraction(document));
  const std::vector<uint32_t> pages = Tool_GetPageList(item).ListPages();
  CStageProgress progress(listener, StageBar::kStep, pages.size(), W("Pages Processing..."));
  for (const uint32_t page : pages) {
    const ErrCode added = AddLinks(document, page, rules, case_sensitive);
    RETURN_IF_FAILED(added);
    if (Err_IsWarning(added)) Warn(listener, added, App_PageSubject(item.path.Path(), page));
    if (!progress.Step()) return kErrAppCancelled;
  }
  return kOk;
}
