#include "tools-app/panels/watermarks/watermark_pages.h"

#include <cmath>

#include "base/io/file_system.h"
#include "resources/pdfkorrin3/watermarks.h"
#include "tools-app/controls/info_pane/collapsible_pane.h"
#include "tools-app/model/items/document_item.h"
#include "tools-app/model/text/name_macros.h"
#include "tools-app/panels/live/image_browser.h"
#include "tools-app/panels/text/font_dialog.h"
#include "tools-app/settings/schema.h"
#include "ui/file_dialog.h"
#include "ui/translation.h"

namespace {

class CWatermarkPage : public CLivePage {
 public:
  CWatermarkPage(int template_id, WatermarkValues* item) : CLivePage(template_id), item_(*item) {}

 protected:
  WatermarkValues& item_;
  int unit_ = kMillimetres;
};

class CWatermarkTextPage final : public CWatermarkPage {
 public:
  explicit CWatermarkTextPage(WatermarkValues* item) : CWatermarkPage(IDD_WATERMARK_TEXT, item) {}

 private:
  void InitControls() override {
    fields_.Text(IDC_LIVE_TEXT, &item_.text_part.text);
    BindMacros(kMacrosForWatermarks);
  }

  void OnEdited(int id) override {
    if (id == IDC_LIVE_FONT) Ui_RunFontDialog(&item_.text_part.style, &item_.text_part.font);
    CLivePage::OnEdited(id);
  }
};

class CWatermarkImagePage final : public CWatermarkPage {
 public:
  explicit CWatermarkImagePage(WatermarkValues* item) : CWatermarkPage(IDD_WATERMARK_IMAGE, item) {}

 private:
  void InitControls() override {
    // A colour counts as transparent while its top byte is clear.
    constexpr uint32_t kUnusedMark = 0xFF000000;
    WatermarkValues::ImagePart& image = item_.image_part;
    fields_.Text(IDC_WATERMARK_FILE, &image.file_name);
    fields_.Length(IDC_WATERMARK_WIDTH, &image.width);
    fields_.Length(IDC_WATERMARK_HEIGHT, &image.height);
    BindUnits(&unit_);
    fields_.Check(IDC_WATERMARK_KEEP_ASPECT, &image.keep_aspect);
    fields_.Check(IDC_WATERMARK_TRANSPARENT,
                  Ui_BindOpposite(Ui_BindBits(&image.transparent_color, kUnusedMark)));
    BindColor(Ui_BindBits(&image.transparent_color, ~kUnusedMark));
  }

  void UpdateControls() override {
    Item(IDC_LIVE_COLOR).Enable(IsItemChecked(IDC_WATERMARK_TRANSPARENT));
  }

  void OnEdited(int id) override {
    if (id == IDC_LIVE_BROWSE) Ui_BrowseForImage(Item(IDC_WATERMARK_FILE));
    CLivePage::OnEdited(id);
  }
};

class CWatermarkPdfPage final : public CWatermarkPage {
 public:
  explicit CWatermarkPdfPage(WatermarkValues* item) : CWatermarkPage(IDD_WATERMARK_PDF, item) {}

 private:
  void InitControls() override {
    WatermarkValues::PagePart& page = item_.page_part;
    pane_.CreateInPlaceOf(Item(IDC_LIVE_PREVIEW));
    fields_.Text(IDC_WATERMARK_FILE, &page.file_name);
    fields_.Int(IDC_LIVE_PAGE,
                {[&] { return page.number; }, [&](int32_t number) { page.number = Clamp(number); }},
                1, INT32_MAX);
    fields_.Check(IDC_WATERMARK_KEEP_ASPECT, &page.keep_aspect);
    ReadDocument();
  }

  int32_t Clamp(int32_t number) const { return std::clamp(number, 1, std::max(page_count_, 1)); }

  void ReadDocument() {
    WatermarkValues::PagePart& page = item_.page_part;
    std::shared_ptr<CDocumentItem> document;
    page_count_ = 0;
    if (File_GetKind(page.file_name) == PathKind::kFile) {
      document = std::make_shared<CDocumentItem>(page.file_name, true);
      if (document->QueryDocumentInfo({}, false))
        page_count_ = Tool_GetPageList(*document).GetPageCount();
    }
    pane_.SetCurrentItem(document.get());
    if (page_count_ > 0) page.number = Clamp(page.number);
    const CScopedQuietEdits quiet;
    UpDown(IDC_SPIN).SetRange(1, std::max(page_count_, 1));
    Item(IDC_WATERMARK_PAGE_COUNT)
        .SetText(page_count_ > 0 ? Ui_Format(L"(%d pages total)", page_count_) : L"");
  }

  void UpdateControls() override {
    EnableRange(IDC_LIVE_PAGE_LABEL, IDC_WATERMARK_KEEP_ASPECT, page_count_ > 0);
  }

  void OnEdited(int id) override {
    CFileDialogEx dialog({.filters = {{L"PDF Documents (*.pdf)", L"*.pdf"}}});
    if (id == IDC_LIVE_BROWSE && dialog.DoModal()) {
      item_.page_part.file_name = dialog.Path();
      ReadDocument();
      ShowFields();
    }
    CLivePage::OnEdited(id);
  }

  CCollapsiblePane pane_{FileContent::kDocuments, nullptr};
  int32_t page_count_ = 0;
};

class CWatermarkAlignmentPage : public CWatermarkPage {
 public:
  using CWatermarkPage::CWatermarkPage;

 protected:
  void InitControls() override {
    fields_.Check(IDC_WATERMARK_FIT, &item_.fit_to_page);
    fields_.Check(IDC_WATERMARK_BACKGROUND, Ui_BindOpposite(&item_.foreground));
    fields_.IndexChoice(IDC_WATERMARK_HORIZONTAL, &item_.horizontal_align,
                        {L"Left", L"Center", L"Right"});
    fields_.IndexChoice(IDC_WATERMARK_VERTICAL, &item_.vertical_align,
                        {L"Top", L"Center", L"Bottom"});
  }

  void UpdateControls() override {
    const int last = Item(IDC_LIVE_UNITS) ? IDC_LIVE_UNITS : IDC_WATERMARK_VERTICAL;
    EnableRange(IDC_PROMPT, last, !item_.fit_to_page);
  }
};

class CWatermarkPlacementPage final : public CWatermarkAlignmentPage {
 public:
  using CWatermarkAlignmentPage::CWatermarkAlignmentPage;

 private:
  void InitControls() override {
    constexpr double kLongest = CFieldBinder::kLongestLength;
    CWatermarkAlignmentPage::InitControls();
    // A tenth of a degree shows where the angle has one, as its key takes any number.
    fields_.Real(IDC_WATERMARK_ANGLE, &item_.angle, item_.angle != std::trunc(item_.angle), -90,
                 90);
    fields_.Int(IDC_WATERMARK_OPACITY, &item_.opacity, 0, kFullOpacity);
    fields_.Length(IDC_WATERMARK_INDENT_X, &item_.horizontal_indent, -kLongest);
    fields_.Length(IDC_WATERMARK_INDENT_Y, &item_.vertical_indent, -kLongest);
    BindUnits(&unit_);
  }
};

}  // namespace

std::unique_ptr<CLivePage> Ui_CreateWatermarkContentPage(WatermarkType type,
                                                         WatermarkValues* item) {
  if (type == WatermarkType::kImage) return std::make_unique<CWatermarkImagePage>(item);
  if (type == WatermarkType::kPage) return std::make_unique<CWatermarkPdfPage>(item);
  return std::make_unique<CWatermarkTextPage>(item);
}

std::unique_ptr<CLivePage> Ui_CreateWatermarkPlacementPage(WatermarkType type,
                                                           WatermarkValues* item) {
  if (type == WatermarkType::kPage)
    return std::make_unique<CWatermarkAlignmentPage>(IDD_WATERMARK_ALIGNMENT, item);
  return std::make_unique<CWatermarkPlacementPage>(IDD_WATERMARK_PLACEMENT, item);
}
