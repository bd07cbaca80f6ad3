#include "tools-app/panels/page_setup/page_preview_panel.h"

#include "resources/pdfkorrin3/panels/page_panels.h"
#include "ui/translation.h"

CPagePreviewPanel::CPagePreviewPanel(CSettingsTree& settings)
    : CPaperPanel(IDD_PAGE_PREVIEW, settings) {}

void CPagePreviewPanel::InitControls() {
  Caption(IDC_PAPER_CAPTION, CaptionStyle::kBanner);
  view_.Subclass(Item(IDC_PAPER_PREVIEW));
  BindPaper(&page_.crop_box, -CFieldBinder::kLongestLength);
  fields_.Choice(IDC_PAPER_ROTATION, &page_.rotation,
                 {{L"0\u00B0", 0}, {L"90\u00B0", 90}, {L"180\u00B0", 180}, {L"270\u00B0", 270}});
  SetResizeRules({{IDC_PAPER_CAPTION, kSizeX}, {IDC_PAPER_PREVIEW, kSizeX | kSizeY}});
  AnchorRangeToBottom(IDC_PAPER_SIZE_LABEL, IDC_PAPER_BOTTOM);
}

void CPagePreviewPanel::SetPage(const PageRecord* record) {
  known_ = record ? std::optional(*record) : std::nullopt;
  const PageRecord shown = known_.value_or(PageRecord());
  page_ = {.rotation = shown.rotation, .crop_box = shown.crop_box, .media_box = shown.media_box};
  ShowPage();
  EnableRange(IDC_PAPER_SIZE_LABEL, IDC_PAPER_BOTTOM, record);
  UpdateView();
  if (record) return;

  const CScopedQuietEdits quiet;
  for (const CWindowRef& control : Children()) {
    if (control.IsOfClass(WC_EDITW)) control.SetText({});
  }
  Combo(IDC_PAPER_SIZE).Select(-1);
  Combo(IDC_PAPER_ROTATION).Select(-1);
  SetCaptionSubText(Ui_Translate(L"<None>"));
}

std::optional<PageRecord> CPagePreviewPanel::TakeChanges() {
  if (!known_) return std::nullopt;
  CommitEdits();
  const PageRecord edited = {page_.rotation, page_.crop_box, page_.media_box};
  if (edited == known_) return std::nullopt;
  return known_ = edited;
}

void CPagePreviewPanel::SetCaptionSubText(std::wstring_view text) {
  Caption(IDC_PAPER_CAPTION).SetSubText(text);
}

bool CPagePreviewPanel::AreEdgesValid() const {
  return page_.crop_box.Width() > 0 && page_.crop_box.Height() > 0;
}

void CPagePreviewPanel::OnPageEdited() {
  UpdateView();
  Ui_Notify(window_, kPanelRecordEdited, NotifyPhase::kAfter);
}

void CPagePreviewPanel::UpdateView() {
  view_.SetUnits(Combo(IDC_PAPER_UNITS).Selection());
  view_.SetPage(known_ ? &page_ : nullptr);
}
