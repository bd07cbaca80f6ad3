#include "base/text/format.h"
#include "lang/lang_manager.h"
#include "resources/pdfkorrin3/icons.h"
#include "tools-app/model/items/input_file_item.h"
#include "tools-app/model/items/item_walks.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/keys.h"
#include "tools-app/tools/create/creating_tool.h"

namespace {

// Whether what a reading of the file met since it was queried tells of a change, not of the file:
// one that is gone is named as gone.
bool ChangedInPlace(const CInputFileItem& file) {
  const SourceChange change = file.FileChange();
  return change != SourceChange::kNone && change != SourceChange::kGone;
}

constexpr ToolInfo kImagesToPdf = {ToolId::kImagesToPdf,
                                   W("ImagesToPDF"),
                                   ToolGroup::kCreatesPdf,
                                   W("Images"),
                                   W("Directly Convert Images to PDF(s)"),
                                   W("Create a New PDF Document From Images"),
                                   IDI_TOOL_IMAGES_TO_PDF};
constexpr ToolInfo kScanToPdf = {ToolId::kScanToPdf,
                                 W("ScanToPDF"),
                                 ToolGroup::kCreatesPdf,
                                 W("Scan Direct"),
                                 W("Directly 'Scan' Images to a PDF file"),
                                 W("Create a New PDF Document From Scan Direct"),
                                 IDI_TOOL_SCAN};

// Returns the offset in the cell; stretching changes the size instead.
double Align(BoxAlign align, double cell, double* size) {
  if (align == BoxAlign::kFit) *size = cell;
  return align == BoxAlign::kCenter ? (cell - *size) / 2
         : align == BoxAlign::kEnd  ? cell - *size
                                    : 0;
}

class CImageGrid {
 public:
  CImageGrid(const ImagesLayoutSettings& layout, const PdfwRect& box) : layout_(layout), box_(box) {
    const bool is_plain =
        layout.mode == ConversionMode::kOneFileToOne && !layout.use_layout_for_file_mode;
    layout_.rows = is_plain ? 1 : std::max(layout.rows, 1);
    layout_.columns = is_plain ? 1 : std::max(layout.columns, 1);
    layout_.vertical_space = std::max(layout.vertical_space, 0.0);
    layout_.horizontal_space = std::max(layout.horizontal_space, 0.0);
    cell_width_ =
        (box.Width() - (layout_.columns - 1) * layout_.horizontal_space) / layout_.columns;
    cell_height_ = (box.Height() - (layout_.rows - 1) * layout_.vertical_space) / layout_.rows;
  }

  bool HasRoom() const { return cell_width_ > 0 && cell_height_ > 0; }
  int64_t CellCount() const { return int64_t{layout_.rows} * layout_.columns; }

  // In the proportions that the picture is meant to be seen in, turned and of its resolution.
  CPdfWriterMatrix Place(const CImagePageItem& image, int64_t cell) const {
    const double width = image.shown_width, height = image.shown_height;
    const double scale = std::min(cell_width_ / width, cell_height_ / height);
    CPdfWriterMatrix placement = {.a = width * scale, .d = height * scale};
    const int64_t row = cell / layout_.columns, column = cell % layout_.columns;
    placement.e = box_.left + column * (cell_width_ + layout_.horizontal_space) +
                  Align(layout_.horizontal_align, cell_width_, &placement.a);
    placement.f = box_.top - row * (cell_height_ + layout_.vertical_space) -
                  Align(layout_.vertical_align, cell_height_, &placement.d);
    return placement;
  }

 private:
  ImagesLayoutSettings layout_;
  PdfwRect box_;
  double cell_width_;
  double cell_height_;
};

// A page without a size could not be read, and is not laid out.
bool HasArea(const CImagePageItem& image) { return image.width > 0 && image.height > 0; }

std::vector<uint32_t> WrittenPages(CInputFileItem& file, const std::vector<uint32_t>& selected) {
  std::vector<uint32_t> written;
  for (const uint32_t index : selected) {
    if (HasArea(*file.GetPageItem(index))) written.push_back(index);
  }
  return written;
}

// What of a damaged file goes into the document, by the pages found and those laid out.
WString DescribeWritten(uint32_t page_count, const std::vector<uint32_t>& written) {
  if (written.empty()) return Lang_Translate(kNothingReadInPart);
  if (page_count <= 1) return Lang_Translate(kPictureReadInPart);
  if (written.size() == page_count)
    return Str_Format(Lang_TranslateFormat(kPagesReadInPart), page_count);
  WString pages;
  for (size_t i = 0; i < written.size(); ++i) {
    size_t last = i;
    while (last + 1 < written.size() && written[last + 1] == written[last] + 1) ++last;
    if (!pages.empty()) pages += W(", ");
    pages += last == i ? Str_Format(W("%u"), written[i] + 1)
                       : Str_Format(W("%u-%u"), written[i] + 1, written[last] + 1);
    i = last;
  }
  return Str_Format(
      Lang_TranslateFormat(written.size() == 1 ? kOnePageReadInPart : kSomePagesReadInPart), pages);
}

class CImagesToPdfTool final : public CCreatingTool {
 public:
  explicit CImagesToPdfTool(const ToolInfo& info)
      : CCreatingTool(info, {W("General"), W("Scan"), W("Document"), W("Conversion.Images")}) {}

 private:
  bool GathersSources() const override {
    return Settings().GetInt<ConversionMode>(kKeyConversionImagesMode) == ConversionMode::kAllToOne;
  }
  bool LayOut(CStageListener& listener, const CItemArray& inputs) override;
  // Scanning needs the wizard's scan-source page.
  ErrCode CheckUnattended(bool names_inputs) const override {
    return Info().id == ToolId::kScanToPdf && !names_inputs ? kErrAppScanningInWizard : kOk;
  }
  void WarnUnattended(CStageListener& listener) override {
    if (Info().id == ToolId::kScanToPdf)
      Warn(listener, kWarnAppNothingScanned, Info().internal_name);
  }
};

bool CImagesToPdfTool::LayOut(CStageListener& listener, const CItemArray& inputs) {
  // A box upside down in the window's settings is refused as an options file refuses it, before
  // the writer refuses the first page without naming it.
  if (FailForFaultAlone(listener)) return false;
  ImagesLayoutSettings layout;
  Set_LoadImagesLayout(&layout, Settings());
  CLayoutCursor cursor(Targets(), Settings(), layout.mode);
  const CImageGrid grid(layout, cursor.ContentBox());
  if (!grid.HasRoom()) {
    FailForRoom(listener);
    return false;
  }

  CStageProgress progress(listener, StageBar::kOverall, std::ssize(inputs), W("Opening Images..."));
  int64_t cell = 0;
  for (const ItemPtr& input : inputs) {
    CInputFileItem* file = Ui_GetInputFileItem(input.get(), true);
    if (!file) continue;
    listener.SetText(StageBar::kOverall, file->path.Path());
    const bool opened = file->Reopen();
    // A file written while it was read met the other version part way: it is named as changed,
    // where it would be named as damaged or unknown.
    if ((!opened || Err_IsWarning(file->GetResult())) && !Err_IsCancelled(file->GetResult()) &&
        ChangedInPlace(*file)) {
      FailAloud(listener, kErrAppInputChanged, file->path.Path());
      SkipInput(file->path.Path());
      file->Close();
      if (!progress.Step()) return false;
      continue;
    }
    if (!opened) {
      // Its pages as they were listed would come out blank.
      FailAloud(listener, file->GetResult(), file->path.Path());
      SkipInput(file->path.Path());
      if (!progress.Step()) return false;
      continue;
    }
    // Such as a file of several pages cut before its last: the pages that are there go in, and
    // the warning says which.
    const bool is_damaged = Err_IsWarning(file->GetResult());
    // A range that the file, written again with fewer pages, no longer covers is not guessed at.
    if (const WString missing =
            Tool_DescribePagesPastEnd(*file, file->path.GetOrMain(PathRole::kShown).Text());
        !missing.empty()) {
      if (is_damaged)
        Warn(listener, file->GetResult(), file->path.Path(), Lang_Translate(kNothingReadInPart));
      FailAloud(listener, kErrAppRangePastEnd, missing);
      SkipInput(file->path.Path());
      file->Close();
      if (!progress.Step()) return false;
      continue;
    }
    const std::vector<uint32_t> selected = file->GetSelection().ListPages(file->GetPageCount());
    if (is_damaged) {
      Warn(listener, file->GetResult(), file->path.Path(),
           DescribeWritten(file->GetPageCount(), WrittenPages(*file, selected)));
    }
    cursor.BeginInput(file->path.GetOrMain(PathRole::kShown).Text());
    for (const uint32_t index : selected) {
      CImagePageItem* image = file->GetPageItem(index);
      if (!HasArea(*image)) {
        const ErrCode result = ChangedInPlace(*file) ? kErrAppInputChanged : image->GetResult();
        // Of an icon or a TIFF file, some pages may fail where others come out.
        const WString subject = file->GetPageCount() > 1 ? App_PageSubject(file->path.Path(), index)
                                                         : WString(file->path.Path());
        FailAloud(listener, Err_Failed(result) ? result : kErrAppInvalidArgument, subject);
        continue;
      }
      if (cursor.NeedsPage() || cell == grid.CellCount()) {
        cursor.NewPage();
        cursor.Page().made_from_page = index;
        cell = 0;
      }
      cursor.Page().AddLink(image, grid.Place(*image, cell++));
    }
    file->Close();
    if (!progress.Step()) return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<CWizardTool> Tool_CreateImagesToPdf() {
  return std::make_unique<CImagesToPdfTool>(kImagesToPdf);
}

std::unique_ptr<CWizardTool> Tool_CreateScanToPdf() {
  return std::make_unique<CImagesToPdfTool>(kScanToPdf);
}
