#include "tools-app/panels/live/preview_pages.h"

#include "tools-app/controls/previews/layout_preview.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/model/items/page_node.h"
#include "tools-app/shell/wizard/wizard_host.h"
#include "ui/translation.h"

namespace {

constexpr PdfwRect kA4 = {
    .left = 0, .top = 841.8897637795276, .right = 595.2755905511812, .bottom = 0};

bool HasArea(const PdfwRect& box) { return box.right > box.left && box.top > box.bottom; }

// The main window's tool that owns these settings, or null.
CWizardTool* FindTool(const CSettingsTree& settings) {
  for (const CWindowRef& child : CWindowRef(App_GetMainWindow()).Children()) {
    const auto* host = dynamic_cast<CWizardHost*>(CWindow::FromHandle(child));
    if (!host) continue;
    for (const auto& tool : host->Tools().Tools()) {
      if (&tool->Settings() == &settings) return tool.get();
    }
  }
  return nullptr;
}

}  // namespace

CPreviewPages::CPreviewPages(const CSettingsTree& settings) : settings_(settings) {
  CWizardTool* tool = FindTool(settings);
  if (!tool) return;
  const std::vector<CDocumentItem*> targets = tool->Targets().All<CDocumentItem>();
  if (!targets.empty()) pages_ = Tool_GetPageList(*targets.front()).All<CPageNode>();
}

PageSetupSettings CPreviewPages::Page(int index) const {
  PageSetupSettings page;
  Set_LoadPageSetup(&page, settings_);
  if (!pages_.empty()) {
    const PageRecord& record = pages_[std::clamp(index, 0, Count() - 1)]->record;
    page.rotation = record.rotation;
    page.media_box = record.media_box;
    page.crop_box = HasArea(record.crop_box) ? record.crop_box : record.media_box;
  }
  if (HasArea(page.media_box) && HasArea(page.crop_box)) return page;
  return {.crop_box = kA4, .media_box = kA4};
}

std::pair<double, double> CPreviewPages::Size(int index) const {
  const PageSetupSettings page = Page(index);
  const double width = page.crop_box.right - page.crop_box.left;
  const double height = page.crop_box.top - page.crop_box.bottom;
  return Ui_QuarterTurns(page.rotation) % 2 ? std::pair(height, width) : std::pair(width, height);
}

std::wstring CPreviewPages::SizeText(int index, const LengthUnit& unit) const {
  const auto [width, height] = Size(index);
  const std::wstring format = Str_Format(L"(%%.%df x %%.%df %%s)", unit.decimals, unit.decimals);
  return Str_Format(format, width * unit.factor, height * unit.factor,
                    Ui_Translate(unit.abbreviation));
}

void CPreviewPages::ShowContent(CLayoutPreview& preview) const {
  const CWizardTool* tool = FindTool(settings_);
  if (!tool || tool->Info().group != ToolGroup::kCreatesPdf) return;
  if (tool->Info().id == ToolId::kTextToPdf) {
    CTextFormatSettings text;
    Set_LoadTextConversion(&text, settings_);
    preview.SetTextFormat(text);
  } else {
    ImagesLayoutSettings images;
    Set_LoadImagesLayout(&images, settings_);
    preview.SetPlacement(images);
  }
}
