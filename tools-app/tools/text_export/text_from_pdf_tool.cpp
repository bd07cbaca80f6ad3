#include "tools-app/tools/text_export/text_from_pdf_tool.h"

#include <algorithm>
#include <unordered_set>

#include "base/text/format.h"
#include "lang/lang_manager.h"
#include "resources/pdfkorrin3/icons.h"
#include "tools-app/model/items/document_item.h"
#include "tools-app/model/items/page_node.h"
#include "tools-app/model/text/code_page_names.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/font_list.h"
#include "tools-app/settings/keys.h"
#include "tools-app/tools/pipeline/output_namer.h"
#include "tools-app/tools/pipeline/pdf_document_ops.h"
#include "tools-app/tools/text_export/output/doc_writer.h"
#include "tools-app/tools/text_export/output/plain_text_writer.h"
#include "tools-app/tools/text_export/output/word_connection.h"
#include "tools-app/tools/text_export/page_converter.h"

namespace {

constexpr ToolInfo kTextFromPdf = {
    ToolId::kTextFromPdf,
    W("TextFromPDF"),
    ToolGroup::kReadsPdf,
    W("Convert PDF to .RTF/.DOC/.TXT"),
    W("Convert PDF to an external text format (RTF/DOC with/without Images, Plain Text, etc.)"),
    {},
    IDI_TOOL_TEXT_FROM_PDF};

struct SourcePage {
  CDocumentItem* source;
  const CPageNode* page;
};

// The pages of one file; it is named after its first source.
struct TextOutput {
  CDocumentItem* source;
  size_t source_index;
  size_t pages_before;
  std::vector<SourcePage> pages;
};

std::vector<TextOutput> PlanOutputs(CWizardTool& tool, const std::vector<CDocumentItem*>& sources) {
  const auto grouping = tool.Settings().GetInt<TextExportGrouping>(kKeyExtractionTextMode);
  std::vector<TextOutput> outputs;
  size_t count = 0;
  for (size_t i = 0; i < sources.size(); ++i) {
    const CPageList& list = Tool_GetPageList(*sources[i]);
    const std::vector<CPageNode*> pages = list.All<CPageNode>();
    bool opens_file = grouping != TextExportGrouping::kAllToOne || outputs.empty();
    for (const uint32_t index : list.ListPages()) {
      if (index >= pages.size()) continue;
      if (opens_file) outputs.push_back({sources[i], i, count, {}});
      opens_file = grouping == TextExportGrouping::kOnePageToOne;
      outputs.back().pages.push_back({sources[i], pages[index]});
      ++count;
    }
  }
  return outputs;
}

WStringView ExtensionOf(TextExportType type) {
  constexpr WStringView kExtensions[] = {W("rtf"), W("doc"), W("txt")};
  const auto index = static_cast<size_t>(type);
  return index < std::size(kExtensions) ? kExtensions[index] : W("dat");
}

// One Save stage.
class CTextExport {
 public:
  CTextExport(CWizardTool& tool, CStageListener& listener)
      : tool_(tool),
        listener_(listener),
        type_(tool.Settings().GetInt<TextExportType>(kKeyExtractionTextType)),
        code_pages_(type_ == TextExportType::kPlain
                        ? tool.Settings().GetInt(kKeyExtractionTextPlainCodePage)
                        : kCodePageChoiceAnsi),
        page_format_(Lang_TranslateFormat(W("Process Page #%d..."))) {
    options_.space_mode = tool.Settings().GetInt<WordSpaceMode>(kKeyExtractionTextWordSpaceMode);
    if (IsRich()) options_.installed_fonts = &installed_fonts_;
    Set_LoadRtfGraphics(&options_.graphics, tool.Settings());
  }
  // The last source is let go of too, once the run has ended: nothing shows it any more.
  ~CTextExport() {
    converter_.reset();
    if (source_ && Tool_LetsGoOfSource(*source_, listener_))
      CPdfDocumentOps(*source_, listener_).Release();
  }
  CTextExport(const CTextExport&) = delete;
  CTextExport& operator=(const CTextExport&) = delete;

  // False when it was stopped.
  bool Run(const std::vector<TextOutput>& outputs) {
    COutputNamer namer(tool_, listener_, ExtensionOf(type_), outputs.size());
    if (outputs.empty() || !namer.PrepareFolder()) return false;
    if (type_ == TextExportType::kDoc) {
      const CStageProgress preparing(listener_, StageBar::kOverall, kIndeterminate,
                                     W("Preparing for Conversion..."));
      word_.emplace();
      // Said once for the run, as the tool's, like what else a run does instead.
      if (!word_->IsAvailable())
        tool_.Warn(listener_, kWarnAppDocWithoutWord, tool_.Info().internal_name);
    }
    CStageProgress documents(listener_, StageBar::kOverall, tool_.Sources().size(),
                             W("Converting Document(s)..."));
    CStageProgress pages(listener_, StageBar::kStep,
                         outputs.back().pages_before + outputs.back().pages.size(),
                         W("Pages Processing..."));
    return std::ranges::all_of(outputs, [&](const TextOutput& output) {
      const auto write = [&](const WString& path, FileDisposition disposition) {
        return Write(output, path, disposition, &pages);
      };
      lost_.clear();
      if (!documents.MoveTo(output.source_index)) return false;
      // A file of sources that can no longer be read would be empty under its final name.
      if (std::ranges::none_of(output.pages,
                               [&](const SourcePage& page) { return Opens(page.source); }))
        return !listener_.IsCancelled();
      std::vector<WString> sources;
      for (const SourcePage& page : output.pages) {
        const WString& path = page.source->path.GetOrMain(PathRole::kShown).Text();
        if (std::ranges::find(sources, path) == sources.end()) sources.push_back(path);
      }
      const COutputNamer::Outcome outcome =
          namer.WriteNext(output.source->path.GetOrMain(PathRole::kShown).Text(), write,
                          Tool_DescribeMadeFrom(sources));
      // Named as the file is named everywhere else, once it has its name.
      if (outcome == COutputNamer::Outcome::kWritten && !lost_.empty()) {
        tool_.Warn(listener_, kWarnAppCharactersLost, namer.LastWritten(),
                   Str_Format(W("code page %u lacks \"%s\""), code_pages_.GetCodePage(), lost_));
      }
      return outcome != COutputNamer::Outcome::kStop;
    });
  }

 private:
  bool IsRich() const { return type_ == TextExportType::kRtf || type_ == TextExportType::kDoc; }

  std::unique_ptr<CTextSink> CreateSink() {
    if (!IsRich()) return std::make_unique<CPlainTextWriter>(code_pages_);
    auto sink = word_ ? std::make_unique<CDocWriter>(code_pages_, &*word_)
                      : std::make_unique<CRtfWriter>(code_pages_);
    // Number 0 of each table is what text without a style of its own gets.
    sink->fonts.FindOrAdd(WString(ExportFont::kDefaultName));
    sink->colors.FindOrAdd(0);
    return sink;
  }

  ErrCode Write(const TextOutput& output, const WString& path, FileDisposition disposition,
                CStageProgress* progress) {
    const std::unique_ptr<CTextSink> sink = CreateSink();
    RETURN_IF_FAILED(sink->Begin(path, disposition));
    size_t done = output.pages_before;
    bool any_read = false;
    for (const SourcePage& page : output.pages) {
      if (!progress->MoveTo(done++)) return kErrAppCancelled;
      listener_.SetText(StageBar::kStep, Str_Format(page_format_, done));
      RETURN_IF_FAILED(WritePage(page, sink.get(), &any_read));
    }
    // Pages that could not be read at all, each named already, would leave the file empty under
    // its final name (a byte-order mark or a header alone): it is not written.
    if (!any_read) return kWarnNothingWritten;
    const ErrCode finished = sink->Finish();
    RETURN_IF_FAILED(finished);
    lost_ = sink->LostCharacters();
    return finished;
  }

  // A page is written as far as it can be read, and what cannot be read is reported with its
  // page; the window asks once a source. The failure returned is the sink's. `read` is set
  // when the page was read, if only in part.
  ErrCode WritePage(const SourcePage& page, CTextSink* sink, bool* read) {
    if (!Opens(page.source)) return kOk;
    std::optional<CTextLayout> layout;
    const ErrCode code =
        converter_->ConvertPage(page.page->number, page.page->record, sink, &layout);
    const WString subject = App_PageSubject(source_->path.Path(), page.page->number);
    if (Err_IsWarning(code)) tool_.Warn(listener_, code, subject);
    if (Err_Failed(code)) {
      if (std::exchange(source_failed_, true)) {
        tool_.Fail(listener_, code, subject);
      } else {
        tool_.FailAloud(listener_, code, subject);
      }
    }
    if (!Err_Succeeded(code) && !(layout && !layout->IsEmpty())) return kOk;
    *read = true;
    tool_.MarkTaken(source_->path.Path());
    return sink->WritePage(*layout);
  }

  // A source that cannot be opened again, changed or gone since it was read, is named once by its
  // file, which a file of several sources is then said to be written without; none of its pages
  // is written.
  bool Opens(CDocumentItem* source) {
    if (refused_.contains(source)) return false;
    const ErrCode code = TakeSource(source);
    if (Err_Succeeded(code)) return true;
    refused_.insert(source);
    converter_.reset();
    if (!Err_IsCancelled(code)) tool_.FailAloud(listener_, code, source->path.Path());
    return false;
  }

  // The source whose pages are written is open, and the one before it is let go of.
  ErrCode TakeSource(CDocumentItem* source) {
    CDocumentItem* previous = std::exchange(source_, source);
    if (previous == source && converter_) return kOk;
    converter_.reset();
    if (previous != source) source_failed_ = false;
    if (previous && previous != source && Tool_LetsGoOfSource(*previous, listener_))
      CPdfDocumentOps(*previous, listener_).Release();
    if (!source->edit_document)
      RETURN_IF_FAILED(CPdfDocumentOps(*source, listener_).OpenDocument());
    // Without its list of pages, as when the file was damaged since it was read, no page of the
    // source can be read: the source is named once for all of them.
    uint32_t count = 0;
    RETURN_IF_FAILED(PDFE_GetPageCount(source->edit_document.get(), &count));
    converter_.emplace(source->edit_document.get(), options_);
    return kOk;
  }

  CWizardTool& tool_;
  CStageListener& listener_;
  TextExportType type_;
  CCodePageNames code_pages_;
  WString page_format_;
  CFontList installed_fonts_;
  PageConversionOptions options_;
  std::optional<CWordConnection> word_;
  CDocumentItem* source_ = nullptr;
  bool source_failed_ = false;
  std::unordered_set<const CDocumentItem*> refused_;
  std::optional<CPageConverter> converter_;
  // The characters that the code page of the file last written lacks.
  WString lost_;
};

}  // namespace

CTextFromPdfTool::CTextFromPdfTool()
    : CPdfInputTool(kTextFromPdf, {W("General"), W("Document"), W("Extraction.Text")},
                    kPartStructure) {}

bool CTextFromPdfTool::Save(CStageListener& listener) {
  std::vector<CDocumentItem*> sources = Sources().All<CDocumentItem>();
  std::erase_if(sources, [&](CDocumentItem* source) { return !TakesRangeOf(listener, *source); });
  const bool finished = CTextExport(*this, listener).Run(PlanOutputs(*this, sources));
  if (finished) MarkSaved();
  return finished;
}
