#include "tools-app/pages/grouping/select_pages_page.h"

#include <algorithm>

#include "resources/pdfkorrin3/icons.h"
#include "resources/pdfkorrin3/pages.h"
#include "tools-app/controls/file_list/page_range_dialog.h"
#include "tools-app/pages/page_support.h"
#include "tools-app/tools/pdf_tools/split_merge_tool.h"
#include "ui/translation.h"

namespace {

// These two are in the order of their lists.
constexpr PageRangeKind kPresets[] = {PageRangeKind::kAll,  PageRangeKind::kFirst,
                                      PageRangeKind::kLast, PageRangeKind::kOdd,
                                      PageRangeKind::kEven, PageRangeKind::kExactly};
constexpr PageGrouping kGroupings[] = {PageGrouping::kOneToOne, PageGrouping::kOnePerRange,
                                       PageGrouping::kAllToOne};
constexpr int kTypedPreset = std::ssize(kPresets) - 1;

}  // namespace

CSelectPagesPage::CSelectPagesPage(CWizardFrame& frame)
    : CDialogPage(frame, L"Select Pages for Extraction", IDD_SELECT_PAGES),
      pane_(FileContent::kDocuments, &App_GetFileList()) {}

void CSelectPagesPage::OnInit() {
  Picture().SetIcon(IDI_PAGE_RANGES);
  count_font_ = Ui_StylePageCount(*this);
  pane_.CreateInPlaceOf(Item(IDC_EXTRACT_DOCUMENT), kChildStyle | WS_TABSTOP);
  pane_.SetStaticCaption();
  FillLists();
  SetResizeRules({{IDC_EXTRACT_DOCUMENT, kMoveY},
                  {IDC_PROMPT, kMoveY | kSizeX},
                  {IDC_PICTURE, kMoveY},
                  {IDC_EXTRACT_PRESET, kMoveY},
                  {IDC_EXTRACT_RANGES_HINT, kMoveY},
                  {IDC_EXTRACT_RANGES, kMoveY},
                  {IDC_EXTRACT_GROUPING_HINT, kMoveY | kSizeX},
                  {IDC_EXTRACT_GROUPING, kMoveY},
                  {IDC_INCLUDE_BOOKMARKS, kMoveY | kSizeX},
                  {IDC_SEPARATOR, kMoveY | kSizeX},
                  {IDC_PAGE_COUNT, kMoveY}});
}

void CSelectPagesPage::FillLists() const {
  Combo(IDC_EXTRACT_PRESET)
      .Fill({L"All Pages", L"First Page", L"Last Page", L"Odd Pages", L"Even Pages",
             L"Page Range(s)"});
  Combo(IDC_EXTRACT_GROUPING)
      .Fill({L"Place each Page into a Separate Document",
             L"Place each Range into a Separate Document",
             L"Place All Extracted Pages into One Document"});
}

void CSelectPagesPage::OnState(PageState state) {
  if (state == PageState::kLeft && document_) Save();
  if (state == PageState::kEnteredBackwards) {
    // A run reads its sources again, and may have put a new item in the document's place.
    CDocumentItem* source = Ui_GetFirstSource(Tool());
    source == document_ ? ShowCount() : SetDocument(source);
    made_of_ = Choices();
  }
  if (state != PageState::kEnteredForwards) return;
  made_of_.reset();
  SetDocument(nullptr);
  Load();
  PostCommand(kCommandRunStage);
}

void CSelectPagesPage::Load() {
  Combo(IDC_EXTRACT_PRESET).Select(0);
  Item(IDC_EXTRACT_RANGES).SetText({});
  const auto* grouping =
      std::ranges::find(kGroupings, Settings().GetInt<PageGrouping>(kKeyConversionPagesMode));
  Combo(IDC_EXTRACT_GROUPING)
      .Select(grouping == std::end(kGroupings) ? 0 : static_cast<int>(grouping - kGroupings));
  Item(IDC_INCLUDE_BOOKMARKS).SetChecked(Settings().GetBool(kKeyConversionPagesIncludeBookmarks));
}

void CSelectPagesPage::Save() {
  Settings().SetInt(kKeyConversionPagesMode,
                    kGroupings[std::max(Combo(IDC_EXTRACT_GROUPING).Selection(), 0)]);
  Settings().SetInt(kKeyConversionPagesIncludeBookmarks, Item(IDC_INCLUDE_BOOKMARKS).IsChecked());
  if (made_of_ != Choices()) Tool().MarkState(kToolGroupingChanged);
}

std::wstring CSelectPagesPage::Choices() const {
  return Ui_Format(L"%d|%s|%d|%d", Combo(IDC_EXTRACT_PRESET).Selection(),
                   Item(IDC_EXTRACT_RANGES).Text(), Combo(IDC_EXTRACT_GROUPING).Selection(),
                   static_cast<int>(Item(IDC_INCLUDE_BOOKMARKS).IsChecked()));
}

void CSelectPagesPage::SetDocument(CDocumentItem* document) {
  document_ = document;
  EnableItems({IDC_EXTRACT_PRESET, IDC_EXTRACT_RANGES_HINT, IDC_EXTRACT_RANGES,
               IDC_EXTRACT_GROUPING_HINT, IDC_EXTRACT_GROUPING, IDC_INCLUDE_BOOKMARKS},
              document != nullptr);
  pane_.SetCurrentItem(document, false, true);
  ApplyRange();
}

void CSelectPagesPage::ApplyRange() {
  bool valid = false;
  if (document_) {
    CPageList& pages = Tool_GetPageList(*document_);
    const PageRangeKind kind = kPresets[std::max(Combo(IDC_EXTRACT_PRESET).Selection(), 0)];
    valid = pages.Set(kind, Item(IDC_EXTRACT_RANGES).Text());
  }
  ShowCount(valid);
}

void CSelectPagesPage::ShowCount(bool range_valid) {
  page_count_ = range_valid && document_ ? Tool_GetPageList(*document_).CountPages() : 0;
  Ui_ShowPageCount(*this, page_count_);
  Frame().Host().EnableNext(CanGoOn());
}

// Typed ranges that select nothing are named at Next.
bool CSelectPagesPage::CanGoOn() const {
  return page_count_ > 0 || (document_ && Combo(IDC_EXTRACT_PRESET).Selection() == kTypedPreset &&
                             !Item(IDC_EXTRACT_RANGES).Text().empty());
}

bool CSelectPagesPage::OnCommand(int id, int code) {
  const CComboBox preset = Combo(IDC_EXTRACT_PRESET);
  const CWindowRef ranges = Item(IDC_EXTRACT_RANGES);
  if (id == kCommandRunStage) {
    SetDocument(Frame().RunOpen() ? Ui_GetFirstSource(Tool()) : nullptr);
  } else if (id == IDC_EXTRACT_PRESET && code == CBN_SELCHANGE) {
    preset.Selection() == kTypedPreset ? ranges.Focus() : ranges.SetText({});
    ApplyRange();
  } else if (id == IDC_EXTRACT_RANGES && code == EN_CHANGE) {
    if (!ranges.Text().empty()) preset.Select(kTypedPreset);
    ApplyRange();
  } else {
    return false;
  }
  return true;
}

PageMove CSelectPagesPage::CanGoNext() { return Ui_MoveIf(CanGoOn()); }

// A part of the ranges that selects no page is named before the run, which would leave it out.
PageLeave CSelectPagesPage::OnLeaveForward() {
  const CWindowRef ranges = Item(IDC_EXTRACT_RANGES);
  if (!document_ || Combo(IDC_EXTRACT_PRESET).Selection() != kTypedPreset ||
      !Ui_RefuseUnusableRanges(ranges.Text(), Tool_GetPageList(*document_).GetPageCount())) {
    if (page_count_ == 0) return PageLeave::kStayAndFail;
    return made_of_ == Choices() || Ui_MayLoseHandArrangement(Tool()) ? PageLeave::kGoOn
                                                                      : PageLeave::kStayAndFail;
  }
  ranges.Focus();
  ranges.Send(EM_SETSEL, 0, -1);
  return PageLeave::kStayAndFail;
}

void CSelectPagesPage::Retranslate() {
  CDialogPage::Retranslate();
  pane_.Retranslate();
  FillLists();
  Ui_ShowPageCount(*this, page_count_);
}
