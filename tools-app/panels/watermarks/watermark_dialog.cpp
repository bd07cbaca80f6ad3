#include "tools-app/panels/watermarks/watermark_dialog.h"

#include "resources/pdfkorrin3/watermarks.h"
#include "tools-app/controls/previews/watermark_preview.h"
#include "tools-app/panels/watermarks/watermark_pages.h"
#include "ui/translation.h"

namespace {

class CWatermarkDialog final : public CLiveDialog {
 public:
  CWatermarkDialog(const WatermarkValues& values, bool is_new)
      : CLiveDialog(IDD_WATERMARK),
        item_(values),
        is_new_(is_new),
        range_kind_(values.pages.GetKind()),
        range_text_(values.pages.Format()) {
    if (range_kind_ == PageRangeKind::kNone) range_kind_ = PageRangeKind::kExactly;
  }

  const WatermarkValues& Result() {
    if (range_kind_ == PageRangeKind::kExactly) {
      item_.pages.Parse(range_text_);
    } else {
      item_.pages.SetKind(range_kind_);
    }
    item_.ExpandText();
    return item_;
  }

 private:
  enum Tab { kGeneral, kPlacement };

  void InitControls() override {
    SetText(Ui_Translate(is_new_ ? L"Add New Watermark..." : L"Edit Existing Watermark..."));
    Picture().SetIcon(IDI_WATERMARK);
    fields_.Text(IDC_WATERMARK_NAME, &item_.name);
    fields_.IndexChoice(IDC_WATERMARK_TYPE, &item_.type,
                        {std::begin(kWatermarkTypeNames), std::end(kWatermarkTypeNames)});
    BindPageRanges(&range_kind_, &range_text_);
    preview_.Subclass(Item(IDC_LIVE_PREVIEW));
    CreateTabs(tabs_);
    tabs_.AddTab(nullptr, L"General");
    tabs_.AddTab(nullptr, L"Placement");
    ShowPagesOfType();
    RefreshPreview();
  }

  void ShowPagesOfType() {
    SetPage(kGeneral, Ui_CreateWatermarkContentPage(item_.type, &item_));
    SetPage(kPlacement, Ui_CreateWatermarkPlacementPage(item_.type, &item_));
    tabs_.SelectTab(kGeneral);
  }

  void SetPage(Tab tab, std::unique_ptr<CLivePage> page) {
    page->CreateModeless(*this);
    tabs_.ReplacePage(tab, *page);
    pages_[tab] = std::move(page);
  }

  void OnEdited(int id) override {
    CLiveDialog::OnEdited(id);
    if (id == IDC_WATERMARK_TYPE) ShowPagesOfType();
  }

  void RefreshPreview() override { preview_.SetWatermark(&Result()); }

  CWatermarkItem item_;
  bool is_new_;
  PageRangeKind range_kind_;
  WString range_text_;
  CTabStrip tabs_;
  std::unique_ptr<CLivePage> pages_[2];
  CWatermarkPreview preview_;
};

}  // namespace

bool Ui_RunWatermarkEditor(WatermarkValues* item, bool is_new) {
  CWatermarkDialog dialog(*item, is_new);
  if (dialog.RunModal() != IDOK) return false;
  *item = dialog.Result();
  return true;
}
