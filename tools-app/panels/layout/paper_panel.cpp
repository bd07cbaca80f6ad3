#include "tools-app/panels/layout/paper_panel.h"

#include <cmath>
#include "resources/pdfkorrin3/panels/page_panels.h"
#include "tools-app/settings/page_formats.h"

namespace {

constexpr int kCustomPaper = std::size(kPageFormats) - 1;
constexpr double kSameSizeTolerance = 0.01;
constexpr UINT_PTR kPreviewTimer = 258;
constexpr UINT kTypingDelayMs = 500;
constexpr UINT kChoiceDelayMs = 150;

// The custom size that was used last, on any panel.
struct {
  double width = kPageFormats[kCustomPaper].width;
  double height = kPageFormats[kCustomPaper].height;
  PageOrientation orientation = PageOrientation::kPortrait;
} custom_paper;

}  // namespace

void CPaperPanel::BindPaper(PdfwRect* edges, double lowest_edge) {
  edges_ = edges;
  std::vector<std::wstring_view> papers;
  for (const PageFormat& format : kPageFormats) papers.push_back(format.name);
  fields_.IndexChoice(IDC_PAPER_SIZE, &paper_, papers);

  std::vector<std::wstring_view> units;
  for (const LengthUnit& unit : kLengthUnits) units.push_back(unit.name);
  const auto shown_unit = [this] {
    return static_cast<int32_t>(&fields_.Unit() - kLengthUnits.data());
  };
  const auto store_unit = [this](int32_t unit) { settings_.SetInt(kKeyGeneralUnits, unit); };
  fields_.IndexChoice(IDC_PAPER_UNITS, {shown_unit, store_unit}, units);

  fields_.Length(IDC_PAPER_WIDTH, &width_);
  fields_.Length(IDC_PAPER_HEIGHT, &height_);
  fields_.Length(IDC_PAPER_LEFT, &edges->left, lowest_edge);
  fields_.Length(IDC_PAPER_RIGHT, &edges->right, lowest_edge);
  fields_.Length(IDC_PAPER_TOP, &edges->top, lowest_edge);
  fields_.Length(IDC_PAPER_BOTTOM, &edges->bottom, lowest_edge);
}

void CPaperPanel::ShowPage() {
  StopTimer(kPreviewTimer);
  paper_ = FindPaper();
  ShowSize();
}

void CPaperPanel::ShowSize() {
  width_ = page_.media_box.Width();
  height_ = page_.media_box.Height();
  fields_.SetUnit(settings_.GetInt(kKeyGeneralUnits));
  ShowFields();
}

int CPaperPanel::FindPaper() const {
  double width = page_.media_box.Width();
  double height = page_.media_box.Height();
  if (page_.orientation == PageOrientation::kLandscape) std::swap(width, height);
  const auto found = std::ranges::find_if(kPageFormats, [&](const PageFormat& format) {
    return std::abs(format.width - width) < kSameSizeTolerance &&
           std::abs(format.height - height) < kSameSizeTolerance;
  });
  return std::min<int>(found - kPageFormats, kCustomPaper);
}

void CPaperPanel::CommitEdits() {
  const PdfwRect old_edges = *edges_;
  if (!fields_.Collect()) return;
  const bool edges_refused = *edges_ != old_edges && !AreEdgesValid();
  if (edges_refused) *edges_ = old_edges;

  const bool resized = width_ != page_.media_box.Width() || height_ != page_.media_box.Height();
  const bool size_refused = resized && (width_ <= 0 || height_ <= 0);
  if (resized && !size_refused) {
    SetSize(width_, height_);
    custom_paper = {width_, height_, page_.orientation};
  }
  if (edges_refused || size_refused) ShowSize();
}

// The lower left corner stays: on a page whose box does not start at 0 0, the content keeps its
// place.
void CPaperPanel::SetSize(double width, double height) {
  const double left = std::min(page_.media_box.left, page_.media_box.right);
  const double bottom = std::min(page_.media_box.top, page_.media_box.bottom);
  page_.media_box = {left, bottom + height, left + width, bottom};
}

void CPaperPanel::ChoosePaper(int index) {
  const bool was_custom = paper_ == kCustomPaper;
  CommitEdits();
  if (was_custom) {
    custom_paper = {page_.media_box.Width(), page_.media_box.Height(), page_.orientation};
  }
  if (index == kCustomPaper) {
    SetSize(custom_paper.width, custom_paper.height);
    if (Item(IDC_PAPER_LANDSCAPE)) page_.orientation = custom_paper.orientation;
  } else if (page_.orientation == PageOrientation::kLandscape) {
    SetSize(kPageFormats[index].height, kPageFormats[index].width);
  } else {
    SetSize(kPageFormats[index].width, kPageFormats[index].height);
  }
}

void CPaperPanel::OnEdited(int id) {
  const CComboBox papers = Combo(IDC_PAPER_SIZE);
  if (Item(id).IsOfClass(WC_EDITW)) {
    if (id == IDC_PAPER_WIDTH || id == IDC_PAPER_HEIGHT) papers.Select(kCustomPaper);
    Defer(kPreviewTimer, kTypingDelayMs);
    return;
  }
  const PageOrientation orientation = page_.orientation;
  if (id == IDC_PAPER_SIZE && papers.Selection() >= 0) {
    ChoosePaper(papers.Selection());
  } else {
    CommitEdits();
    if (page_.orientation != orientation) SetSize(height_, width_);
  }
  ShowSize();
  Defer(kPreviewTimer, kChoiceDelayMs);
}

void CPaperPanel::OnTimer(UINT_PTR) {
  CommitEdits();
  OnPageEdited();
}
