#include "tools-app/pages/tool_pages.h"

#include "tools-app/pages/bookmarks/bookmarks_tree_page.h"
#include "tools-app/pages/grouping/documents_list_page.h"
#include "tools-app/pages/grouping/group_choice_page.h"
#include "tools-app/pages/grouping/select_pages_page.h"
#include "tools-app/pages/hyperlinks/text_search_page.h"
#include "tools-app/pages/images/image_grouping_page.h"
#include "tools-app/pages/input/file_list_page.h"
#include "tools-app/pages/input/open_file_page.h"
#include "tools-app/pages/input/scan_source_page.h"
#include "tools-app/pages/options/optimization_page.h"
#include "tools-app/pages/options/page_setup_page.h"
#include "tools-app/pages/options/panel_tabs_page.h"
#include "tools-app/pages/output/completing_page.h"
#include "tools-app/pages/output/image_save_type_panel.h"
#include "tools-app/pages/output/save_setup_page.h"
#include "tools-app/pages/select_tool_page.h"
#include "tools-app/pages/send/send_setup_page.h"
#include "tools-app/pages/send/send_status_page.h"
#include "tools-app/panels/layout/images_layout_panel.h"
#include "tools-app/panels/layout/page_general_panel.h"
#include "tools-app/panels/pdf/compression_panel.h"
#include "tools-app/panels/pdf/decorations_panel.h"
#include "tools-app/panels/pdf/doc_info_panel.h"
#include "tools-app/panels/pdf/downsampling_panel.h"
#include "tools-app/panels/pdf/security_panel.h"
#include "tools-app/panels/pdf/viewer_prefs_panel.h"
#include "tools-app/panels/text/text_format_panel.h"
#include "tools-app/panels/text/text_save_type_panel.h"
#include "tools-app/shell/wizard/wizard_frame.h"

namespace {

// The tabs of "Setup PDF" that only some tools have.
enum PdfTabs : unsigned {
  kNoExtraTabs = 0,
  kCompressionTab = 1,
  kOptimizationTab = 2,
  kGraphicsTab = 4
};

class CPageRow {
 public:
  explicit CPageRow(CWizardFrame& frame) : frame_(frame) {}

  template <typename Page, typename... Arguments>
  Page& Add(Arguments&&... arguments) {
    pages_.push_back(std::make_unique<Page>(frame_, std::forward<Arguments>(arguments)...));
    return static_cast<Page&>(*pages_.back());
  }

  template <typename Panel>
  void AddConversion(std::wstring_view title, std::wstring_view caption) {
    auto& page = Add<CPanelTabsPage>(title, kToolGroupingChanged);
    page.AddPanel<CPageGeneralPanel>(L"Page Settings");
    page.AddPanel<Panel>(caption);
  }

  // The last pages of a tool that writes PDF files.
  void AddPdfOutput(unsigned tabs) {
    auto& page = Add<CPanelTabsPage>(L"Setup PDF", kToolOptionsChanged);
    page.AddPanel<CViewerPrefsPanel>(L"General");
    if (tabs & kCompressionTab) page.AddPanel<CCompressionPanel>(L"Compression");
    if (tabs & kOptimizationTab) page.AddPanel<COptimizationPanel>(L"Optimization", false);
    if (tabs & kGraphicsTab) page.AddPanel<CDownsamplingPanel>(L"Graphics");
    page.AddPanel<CSecurityPanel>(L"Security");
    page.AddPanel<CDocInfoPanel>(L"Information",
                                 frame_.Tool().Info().group != ToolGroup::kCreatesPdf);
    page.AddPanel<CDecorationsPanel>(L"Advanced");
    Add<CSaveSetupPage>();
    Add<CCompletingPage>();
  }

  // Those of a tool that writes another type of file.
  template <typename TypePanel>
  void AddExportOutput(std::wstring_view caption) {
    Add<CSaveSetupPage>(std::make_unique<TypePanel>(frame_.Tool().Settings()), caption);
    Add<CCompletingPage>();
  }

  WizardPages Take() { return std::move(pages_); }

 private:
  CWizardFrame& frame_;
  WizardPages pages_;
};

}  // namespace

WizardPages Ui_MakeToolPages(CWizardFrame& frame) {
  CPageRow row(frame);
  switch (frame.Tool().Info().id) {
    case ToolId::kSelectWizard:
      row.Add<CSelectToolPage>();
      break;
    case ToolId::kScanToPdf:
      row.Add<CScanSourcePage>();
      [[fallthrough]];
    case ToolId::kImagesToPdf:
      row.Add<CFileListPage>(FileContent::kImages);
      row.AddConversion<CImagesLayoutPanel>(L"Image(s) Conversion Setup", L"Image(s) Layout Rules");
      row.AddPdfOutput(kCompressionTab | kGraphicsTab);
      break;
    case ToolId::kTextToPdf:
      row.Add<CFileListPage>(FileContent::kText);
      row.AddConversion<CTextFormatPanel>(L"Text Conversion Setup", L"Text Conversion");
      row.AddPdfOutput(kCompressionTab);
      break;
    case ToolId::kEditBookmarks:
      row.Add<COpenFilePage>();
      row.Add<CBookmarksTreePage>();
      row.AddPdfOutput(kOptimizationTab);
      break;
    case ToolId::kSplitMerge:
      row.Add<CFileListPage>(FileContent::kDocuments);
      row.Add<CGroupPagesPage>();
      row.Add<CDocumentsListPage>();
      row.AddPdfOutput(kOptimizationTab);
      break;
    case ToolId::kPagesSetup:
      row.Add<COpenFilePage>();
      row.Add<CPageSetupPage>();
      row.AddPdfOutput(kOptimizationTab);
      break;
    case ToolId::kOptimizePdf:
      row.Add<CFileListPage>(FileContent::kDocuments, L"", CFileListPage::Ranges::kHidden);
      row.Add<COptimizationPage>();
      row.AddPdfOutput(kNoExtraTabs);
      break;
    case ToolId::kExtractPages:
      row.Add<COpenFilePage>();
      row.Add<CSelectPagesPage>();
      row.Add<CDocumentsListPage>();
      row.AddPdfOutput(kOptimizationTab);
      break;
    case ToolId::kImagesFromPdf:
      row.Add<CFileListPage>(FileContent::kDocuments);
      row.Add<CImageGroupingPage>();
      row.AddExportOutput<CImageSaveTypePanel>(L"Images Save Type Setup");
      break;
    case ToolId::kTextFromPdf:
      row.Add<CFileListPage>(FileContent::kDocuments);
      row.Add<CGroupTextPage>();
      row.AddExportOutput<CTextSaveTypePanel>(L"Text Save Type Setup");
      break;
    case ToolId::kAddHyperlink:
      row.Add<CFileListPage>(FileContent::kDocuments,
                             L"Please specify the required Files to process:");
      row.Add<CTextSearchPage>();
      row.AddPdfOutput(kOptimizationTab);
      break;
    case ToolId::kSendFiles:
      row.Add<CFileListPage>(FileContent::kAny, L"Please specify the required Files to send:");
      row.Add<CSendSetupPage>();
      row.Add<CSendStatusPage>();
      break;
  }
  return row.Take();
}
