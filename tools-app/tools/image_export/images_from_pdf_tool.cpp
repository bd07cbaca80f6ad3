#include "tools-app/tools/image_export/images_from_pdf_tool.h"

#include <algorithm>

#include "base/io/replacing_file.h"
#include "base/scope_exit.h"
#include "base/text/format.h"
#include "base/text/string_util.h"
#include "imaging/core/iqv_page.h"
#include "lang/lang_manager.h"
#include "resources/pdfkorrin3/icons.h"
#include "tools-app/model/items/document_item.h"
#include "tools-app/model/records/image_extraction_settings.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/keys.h"
#include "tools-app/tools/pipeline/output_namer.h"
#include "tools-app/tools/pipeline/pdf_document_ops.h"

namespace {

constexpr ToolInfo kImagesFromPdf = {ToolId::kImagesFromPdf,
                                     W("ImagesFromPDF"),
                                     ToolGroup::kReadsPdf,
                                     W("Extract Images from PDF"),
                                     W("Extract Image from a PDF to an external Image format"),
                                     {},
                                     IDI_TOOL_IMAGES_FROM_PDF};

// The template's own extension when the format has it, and otherwise the format's first.
WString ChooseExtension(const CImagePage* format, WStringView name_template) {
  int32_t id = 0;
  IQV_GetPageInt(format, kPropFormat, &id);
  const int32_t codec = App_FindCodecIndex(id);
  const WString given(CPathText(name_template).Extension());
  for (const WStringView pattern : Str_Split(IQV_GetCodecFilter(codec), W(";"))) {
    if (Str_EqualsNoCase(pattern, W("*.") + given)) return given;
  }
  return Ui_GetCodecFilterText(codec, true, true);
}

// Whether the format's writer lets go of each picture before it takes the next.
bool TakesEachPicture(const CImagePage* format) {
  int32_t id = 0;
  uint32_t flags = 0;
  IQV_GetPageInt(format, kPropFormat, &id);
  return Err_Succeeded(IQV_GetCodecFlags(App_FindCodecIndex(id), &flags)) &&
         (flags & kCodecWritesEach) != 0;
}

ErrCode WritePictures(ImagePagePtr first, const ImagePageSource& rest, uint32_t expected,
                      const WString& path, FileDisposition disposition, ProgressCallback progress) {
  if (!first) return kWarnNothingWritten;
  CReplacingFile file;
  RETURN_IF_FAILED(disposition == FileDisposition::kCreateNew ? file.OpenNew(path)
                                                              : file.Open(path));
  RETURN_IF_FAILED(
      IQV_SavePagesToStream(std::move(first), rest, expected, file.Stream(), progress));
  return file.Commit();
}

// A picture that the format cannot hold is refused by its size before it is decoded. One whose
// dictionary does not tell, or that the writer would refuse for another cause, is left to be
// judged once decoded.
ErrCode CheckFits(CPdfEditDocument* document, const PlacedImage& placed, bool as_on_page,
                  const CImagePage* format) {
  int32_t width = 0;
  int32_t height = 0;
  PagePixelType pixels = PagePixelType::kNone;
  if (Err_Failed(
          Tool_GetPlacedImageShape(document, placed, as_on_page, &width, &height, &pixels))) {
    return kOk;
  }
  const ErrCode fits = IQV_CheckPageFits(format, width, height, pixels);
  return Err_Failed(fits) && Err_Is(fits, ErrCommon::kTooLarge) ? fits : kOk;
}

}  // namespace

CImagesFromPdfTool::CImagesFromPdfTool()
    : CPdfInputTool(kImagesFromPdf, {W("General"), W("Document"), W("Extraction.Images")},
                    kPartStructure) {}

// Only the wizard's documents list groups pictures by hand.
void CImagesFromPdfTool::WarnUnattended(CStageListener& listener) {
  if (Settings().GetInt<ImageExportGrouping>(kKeyExtractionImagesMode) ==
      ImageExportGrouping::kCustom) {
    Warn(listener, kWarnAppPicturesNotRegrouped, Info().internal_name);
  }
}

RunPictureKey CImagesFromPdfTool::FoundImage::Key() const {
  return {source.lock().get(), object != 0 ? int64_t{object} : -1 - int64_t{placed.id}};
}

bool CImagesFromPdfTool::Open(CStageListener& listener) {
  groups_.clear();
  found_.clear();
  kept_open_.clear();
  open_source_ = nullptr;
  if (!CPdfInputTool::Open(listener)) return false;

  const std::vector<CDocumentItem*> sources = Sources().All<CDocumentItem>();
  int64_t page_count = 0;
  for (CDocumentItem* source : sources) page_count += Tool_GetPageList(*source).CountPages();
  CStageProgress documents(listener, StageBar::kOverall, Sources().size(),
                           W("Reading Images from Document(s)..."));
  CStageProgress pages(listener, StageBar::kStep, page_count, W("Page Processing..."));
  for (size_t i = 0; i < sources.size(); ++i) {
    const bool collected =
        !TakesRangeOf(listener, *sources[i]) || CollectImages(listener, *sources[i], i, &pages);
    LetGo(listener, sources[i]);
    if (!collected || !documents.Step()) return false;
  }
  return !found_.empty();
}

bool CImagesFromPdfTool::CollectImages(CStageListener& listener, CDocumentItem& document,
                                       size_t source_index, CStageProgress* pages) {
  const auto source = std::static_pointer_cast<CDocumentItem>(document.shared_from_this());
  const WString total_format = Lang_TranslateFormat(W("Found %d Images total"));
  listener.SetText(StageBar::kOverall, source->path.Path());
  const size_t found_before = found_.size();
  // The run let go of the file once it was read.
  if (!source->edit_document) {
    if (const ErrCode opened = OpenAgain(listener, *source); Err_Failed(opened)) {
      Fail(listener, opened, source->path.Path());
      return true;
    }
  }
  CPdfEditDocument* engine = source->edit_document.get();
  for (const uint32_t page : Tool_GetPageList(*source).ListPages()) {
    ErrCode lost = kOk;
    const std::vector<PlacedImage> images = Tool_ListPlacedImages(engine, page, &lost);
    if (Err_Failed(lost)) Fail(listener, lost, App_PageSubject(source->path.Path(), page));
    if (Err_IsWarning(lost)) Warn(listener, lost, App_PageSubject(source->path.Path(), page));
    // A pattern's picture is taken once a fill, however many cells show it.
    for (const PlacedImage& placed : images) {
      if (placed.is_repeat) continue;
      uint32_t object = 0;
      PDFE_GetImageObjectNumber(engine, placed.id, &object);
      if (object == 0) kept_open_.insert(source.get());
      found_.push_back({source, source_index, page, placed, object});
    }
    if (!images.empty()) {
      listener.OnImagesFound(static_cast<uint32_t>(found_.size()));
      listener.SetText(StageBar::kOverall, Str_Format(total_format, found_.size()));
    }
    if (!pages->Step()) return false;
  }
  // The same alone and beside documents with pictures: nothing of it is written.
  if (found_.size() == found_before) Warn(listener, kWarnAppNoPictures, source->path.Path());
  return true;
}

bool CImagesFromPdfTool::Process(CStageListener&) {
  const auto grouping = Settings().GetInt<ImageExportGrouping>(kKeyExtractionImagesMode);
  const auto belong_together = [&](const FoundImage& a, const FoundImage& b) {
    return grouping == ImageExportGrouping::kAll ||
           (a.source_index == b.source_index &&
            (grouping == ImageExportGrouping::kDocument ||
             (grouping == ImageExportGrouping::kPage && a.page == b.page)));
  };
  groups_.clear();
  for (const FoundImage& image : found_) {
    if (groups_.empty() || !belong_together(*groups_.back().back(), image)) groups_.emplace_back();
    groups_.back().push_back(&image);
  }
  if (Settings().GetBool(kKeyExtractionImagesReverse)) {
    for (Group& group : groups_) std::ranges::reverse(group);
    if (grouping < ImageExportGrouping::kPage || grouping > ImageExportGrouping::kAll)
      std::ranges::reverse(groups_);
  }
  MarkProcessed();
  return !groups_.empty();
}

ErrCode CImagesFromPdfTool::TakePicture(CStageListener& listener, const Group& group,
                                        GroupCursor* cursor, const CImagePage* format,
                                        ImagePagePtr* picture) {
  picture->reset();
  while (cursor->next < group.size()) {
    if (listener.IsCancelled()) return kErrAppCancelled;
    const FoundImage& found = *group[cursor->next++];
    const auto source = found.source.lock();
    if (!source) continue;
    if (refused_.contains(source.get())) {
      pictures_.Skip(found.Key());
      continue;
    }
    CPdfEditDocument* document = nullptr;
    PlacedImage placed;
    // Before the file's first picture, no picture of another source is held.
    const bool may_let_go = cursor->takes_each || !cursor->last;
    if (const ErrCode reached =
            ReachPicture(listener, *source, found, may_let_go, &document, &placed);
        Err_Failed(reached)) {
      pictures_.Skip(found.Key());
      // A file that no longer opens, changed or gone since it was read, gives none of its
      // pictures, and is named once, by its file, which a file of all sources is then said to
      // lack.
      if (!document) {
        refused_.insert(source.get());
        if (!Err_IsCancelled(reached)) FailAloud(listener, reached, source->path.Path());
      } else if (cursor->reports) {
        ReportPicture(listener, found, reached);
      }
      continue;
    }
    if (const ErrCode refused = CheckFits(document, placed, cursor->as_on_pages, format);
        refused != kOk) {
      pictures_.Skip(found.Key());
      if (cursor->reports) ReportPicture(listener, found, refused);
      continue;
    }
    ImagePagePtr page;
    // A picture whose rows are decoded as they are written is damaged or not once written.
    const PdfImageRowsDone written = [this, &listener, &found,
                                      reports = cursor->reports](ErrCode code) {
      if (code != kOk && reports) ReportPicture(listener, found, code);
    };
    const ErrCode decoded =
        pictures_.Take(found.Key(), document, placed, cursor->as_on_pages, &page, written);
    if (decoded != kOk && cursor->reports) ReportPicture(listener, found, decoded);
    if (Err_Failed(decoded)) continue;
    RETURN_IF_FAILED(IQV_ClearPageProperties(page.get()));
    RETURN_IF_FAILED(IQV_CopyPageProperties(page.get(), format));
    *picture = std::move(page);
    cursor->last = &found;
    MarkTaken(source->path.Path());
    return kOk;
  }
  return kOk;
}

ErrCode CImagesFromPdfTool::ReachPicture(CStageListener& listener, CDocumentItem& source,
                                         const FoundImage& found, bool may_let_go,
                                         CPdfEditDocument** document, PlacedImage* placed) {
  if (open_source_ != &source) {
    if (may_let_go) LetGo(listener, open_source_);
    open_source_ = &source;
  }
  if (!source.edit_document) RETURN_IF_FAILED(CPdfDocumentOps(source, listener).OpenDocument());
  *document = source.edit_document.get();
  *placed = found.placed;
  // A file opened again numbers its pictures anew.
  return found.object != 0 ? PDFE_FindImageByObjectNumber(*document, found.object, &placed->id)
                           : kOk;
}

void CImagesFromPdfTool::LetGo(CStageListener& listener, CDocumentItem* source) {
  if (!source || !source->edit_document || kept_open_.contains(source) ||
      !Tool_LetsGoOfSource(*source, listener))
    return;
  CPdfDocumentOps(*source, listener).Release();
  if (open_source_ == source) open_source_ = nullptr;
}

// A file that the format could not make larger ends before the picture taken last, and the
// pictures after that one were never taken.
void CImagesFromPdfTool::ReportWritten(CStageListener& listener, const Group& group,
                                       const GroupCursor& cursor, ErrCode warning,
                                       const WString& path) {
  if (!Err_Is(warning, ErrCommon::kTooLarge) || !cursor.last) return Warn(listener, warning, path);
  WString pages;
  WString previous;
  for (size_t i = cursor.next - 1; i < group.size(); ++i) {
    const auto source = group[i]->source.lock();
    WString page = App_PageSubject(source ? source->path.Path() : WString(), group[i]->page);
    if (page == previous) continue;
    pages += (pages.empty() ? W("") : W("; ")) + page;
    previous = std::move(page);
  }
  Warn(listener, kWarnAppPicturesLeftOut, path,
       Str_Format(Lang_TranslateFormat(W("Pictures not written (%d): %s.")),
                  group.size() - cursor.next + 1, pages));
}

void CImagesFromPdfTool::ReportPicture(CStageListener& listener, const FoundImage& found,
                                       ErrCode code) {
  const auto source = found.source.lock();
  const WString subject = App_PageSubject(source ? source->path.Path() : WString(), found.page);
  if (Err_Failed(code)) {
    Fail(listener, code, subject);
  } else {
    Warn(listener, code, subject);
  }
}

bool CImagesFromPdfTool::Save(CStageListener& listener) {
  ImageExtractionSettings settings;
  Ui_LoadImageGrouping(&settings, Settings());
  const CImagePage* format =
      settings
          .Format(static_cast<ImageExportGrouping>(settings.mode) != ImageExportGrouping::kImage)
          .get();
  COutputNamer namer(*this, listener,
                     ChooseExtension(format, Settings().GetText(kKeyGeneralDestinationFileName)),
                     groups_.size());
  if (groups_.empty() || !namer.PrepareFolder()) return false;

  // Documents of an earlier run may have left, and a new one may take an old one's address.
  pictures_.Clear();
  refused_.clear();
  const CScopeExit forget([&] {
    pictures_.Clear();
    for (CDocumentItem* source : Sources().All<CDocumentItem>()) LetGo(listener, source);
    open_source_ = nullptr;
  });
  for (const Group& group : groups_) {
    for (const FoundImage* found : group) {
      if (!found->source.expired()) pictures_.Expect(found->Key());
    }
  }
  const bool takes_each = TakesEachPicture(format);
  CStageProgress progress(
      listener, StageBar::kOverall, groups_.size(),
      groups_.size() == 1 ? W("Saving Extracted Image...") : W("Saving Extracted Images..."));
  for (const Group& group : groups_) {
    const auto source = group.front()->source.lock();
    if (!source) return false;
    listener.SetText(StageBar::kStep, W("Building Image..."));
    // The first picture is opened before the file is made, which reads what comes before its rows
    // and decodes the first, so that a group whose pictures all fail makes none; the others are
    // opened as the file is written.
    GroupCursor cursor{.as_on_pages = settings.as_on_pages, .takes_each = takes_each};
    ImagePagePtr first;
    const ErrCode taken = TakePicture(listener, group, &cursor, format, &first);
    if (Err_IsCancelled(taken)) return false;
    if (Err_Failed(taken)) Fail(listener, taken, source->path.Path());
    ErrCode written = kOk;
    const ImagePageSource rest = [&](ImagePagePtr* page) {
      return TakePicture(listener, group, &cursor, format, page);
    };
    const auto write = [&](const WString& path, FileDisposition disposition) {
      // Another attempt decodes the pictures again, and names none of them twice.
      if (!first) {
        for (const FoundImage* found : group) {
          if (!found->source.expired()) pictures_.Expect(found->Key());
        }
        cursor = {.as_on_pages = settings.as_on_pages, .reports = false, .takes_each = takes_each};
        RETURN_IF_FAILED(TakePicture(listener, group, &cursor, format, &first));
      }
      listener.SetText(StageBar::kStep, W("Saving Image..."));
      // The first and every picture still to come, unless some cannot be decoded.
      const auto expected = static_cast<uint32_t>(1 + group.size() - cursor.next);
      written = WritePictures(std::move(first), rest, expected, path, disposition,
                              Tool_EngineProgress(listener));
      return written;
    };
    if (first) {
      std::vector<WString> sources;
      for (const FoundImage* found : group) {
        const std::shared_ptr<CDocumentItem> owner = found->source.lock();
        const WString path = owner ? owner->path.GetOrMain(PathRole::kShown).Text() : WString();
        if (std::ranges::find(sources, path) == sources.end()) sources.push_back(path);
      }
      const COutputNamer::Outcome outcome = namer.WriteNext(
          source->path.GetOrMain(PathRole::kShown).Text(), write, Tool_DescribeMadeFrom(sources));
      if (outcome == COutputNamer::Outcome::kStop) return false;
      if (outcome == COutputNamer::Outcome::kWritten && Err_IsWarning(written))
        ReportWritten(listener, group, cursor, written, namer.LastWritten());
    }
    if (!progress.Step()) return false;
  }
  MarkSaved();
  return true;
}
