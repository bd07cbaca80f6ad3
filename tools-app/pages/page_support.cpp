#include "tools-app/pages/page_support.h"

#include "resources/pdfkorrin3/pages.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "ui/draw/drawing.h"
#include "ui/draw/icons.h"
#include "ui/translation.h"

bool Ui_MayLoseHandArrangement(CWizardTool& tool) {
  if (!tool.HasHandEdits() || tool.Targets().empty()) return true;
  return App_MessageBoxF(kBoxQuestion | kBoxYesNo | kBoxDefaultSecond,
                         L"The files to be written were arranged by hand. Going on makes them anew "
                         L"from the sources and the grouping chosen, and that arrangement is "
                         L"lost.\n\nGo on and lose it?") == IDYES;
}

CDocumentItem* Ui_GetFirstSource(CWizardTool& tool) {
  const std::vector<CDocumentItem*> documents = tool.Sources().All<CDocumentItem>();
  return documents.empty() ? nullptr : documents.front();
}

CScopedFont Ui_StylePageCount(CWindowRef dialog) {
  CScopedFont font = Ui_CreateFont(L"Microsoft Sans Serif", 10);
  dialog.Item(IDC_PAGE_COUNT).SetFont(font.Get());
  return font;
}

void Ui_ShowPageCount(CWindowRef dialog, uint64_t pages) {
  dialog.Item(IDC_PAGE_COUNT).SetText(Ui_Format(L"Selected %d page(s) total", pages));
}

void Ui_AddToolItem(CGroupList& list, const CWizardTool& tool, std::wstring_view english_title,
                    int group) {
  const ToolInfo& info = tool.Info();
  list.AddItem(Ui_Translate(english_title), Ui_Translate(info.description), {},
               Ui_GetIcon(static_cast<int>(info.icon), list.Options().icon_size), group,
               static_cast<int64_t>(info.id));
}
