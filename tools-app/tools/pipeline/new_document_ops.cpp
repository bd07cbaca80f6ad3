#include "tools-app/tools/pipeline/new_document_ops.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "base/io/digested_stream.h"
#include "base/io/file_stream.h"
#include "base/io/file_system.h"
#include "base/io/replacing_file.h"
#include "base/scope_exit.h"
#include "base/text/format.h"
#include "base/text/unicode.h"
#include "pdf/writer/pdfw_errors.h"
#include "tools-app/model/items/drawing_item.h"
#include "tools-app/model/items/input_file_item.h"
#include "tools-app/model/items/item_link.h"
#include "tools-app/model/items/named_entry_node.h"
#include "tools-app/model/items/page_node.h"
#include "tools-app/model/items/text_source.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/schema.h"
#include "tools-app/tools/pipeline/output_namer.h"

namespace {

// A length given in millimetres or inches comes to points by another rounding than its default
// does: boxes a thousandth of a point apart are one box.
bool IsSameBox(const PdfwRect& one, const PdfwRect& other) {
  constexpr double kTolerance = 0.001;
  return std::abs(one.left - other.left) < kTolerance &&
         std::abs(one.top - other.top) < kTolerance &&
         std::abs(one.right - other.right) < kTolerance &&
         std::abs(one.bottom - other.bottom) < kTolerance;
}

ErrCode WriteInfo(CPdfWriterDocument* document, const DocumentInfo& info) {
  const std::pair<WStringView, WStringView> entries[] = {
      {W("Title"), info.title},       {W("Author"), info.author},     {W("Subject"), info.subject},
      {W("Keywords"), info.keywords}, {W("Producer"), info.producer}, {W("Creator"), info.creator}};
  for (const auto& [key, text] : entries)
    RETURN_IF_FAILED(PDFW_SetInfo(document, key, info.present ? text : WStringView()));
  return kOk;
}

ErrCode WriteViewerSettings(CPdfWriterDocument* document, const GeneralOptions& general) {
  RETURN_IF_FAILED(PDFW_SetViewerPreferences(document, general.viewer_flags));
  RETURN_IF_FAILED(PDFW_SetVersion(document, general.version, general.earlier_compatible));
  RETURN_IF_FAILED(PDFW_SetPageLayout(document, general.page_layout));
  return PDFW_SetPageMode(document, general.page_mode);
}

ErrCode WriteSecurity(CPdfWriterDocument* document, const CSecuritySettings& settings) {
  EngineSecurity security;
  RETURN_IF_FAILED(settings.Get(&security));
  RETURN_IF_FAILED(
      PDFW_SetPasswords(document, security.use, security.user_password, security.owner_password));
  return security.use ? PDFW_SetEncryption(document, security.key_length, security.permissions)
                      : kOk;
}

ErrCode SetCompression(CPdfWriterDocument* document, CompressionOptions options) {
  if (!options.graphics) options = {.text = options.text, .ascii = options.ascii};
  // The window stores a quality as typed; the writer's refusal would not say which setting it is.
  if (options.jpeg_quality < 0 || options.jpeg_quality > kBestJpegQuality)
    return kErrAppJpegQualityRange;
  const ErrCode code =
      PDFW_SetCompression(document, options.text, options.ascii, options.color_method,
                          options.jpeg_quality, options.indexed_method, options.monochrome_method);
  // The writer's text does not say which setting it is: JPEG 2000 is its only coder that needs a
  // later version.
  if (code == kErrWrtVersionTooLow) return kErrAppJpeg2000Version;
  RETURN_IF_FAILED(code);
  return options.monochrome_method != 0 ? PDFW_SetJbig2Method(document, options.jbig2_method) : kOk;
}

struct ShapePainter {
  ErrCode operator()(CDrawingItem::Colour colour) const {
    return PDFW_SetColor(page, colour.value);
  }
  ErrCode operator()(CDrawingItem::LineWidth width) const {
    return PDFW_SetLineWidth(page, width.points);
  }
  ErrCode operator()(CDrawingItem::MoveTo to) const {
    return PDFW_MoveTo(page, to.point.x, to.point.y);
  }
  ErrCode operator()(CDrawingItem::LineTo to) const {
    return PDFW_LineTo(page, to.point.x, to.point.y);
  }
  ErrCode operator()(const CDrawingItem::Rectangle& rectangle) const {
    const PdfwRect& box = rectangle.corners;
    return PDFW_Rectangle(page, box.left, box.top, box.right, box.bottom);
  }
  ErrCode operator()(CDrawingItem::FillPath fill) const {
    return PDFW_FillPath(page, fill.close, fill.stroke,
                         fill.even_odd ? PdfwFillRule::kEvenOdd : PdfwFillRule::kNonZero);
  }
  ErrCode operator()(CDrawingItem::StrokePath stroke) const {
    return PDFW_StrokePath(page, stroke.close);
  }

  CPdfWriterPage* page;
};

std::optional<double> UnlessZero(double value) {
  return value != 0 ? std::optional(value) : std::nullopt;
}

}  // namespace

ErrCode Tool_SelectTextStyle(CPdfWriterPage* page, const TextStyleValues& style, int font_id,
                             TextBoxRecord* record) {
  *record = {
      .line_height = UnlessZero(style.line_space),
      .paragraph_height = UnlessZero(style.paragraph_space > 0 ? style.paragraph_space + style.size
                                                               : style.paragraph_space),
      .indent = UnlessZero(style.paragraph_indent),
      .font_id = font_id,
      .font_size = UnlessZero(style.size),
      .line_break_mode = style.new_line_mode,
      .char_spacing = UnlessZero(style.char_space),
      .word_spacing = UnlessZero(style.word_space),
      .horizontal_scaling = UnlessZero(style.scale)};
  RETURN_IF_FAILED(PDFW_SetTextState(page, {}));
  RETURN_IF_FAILED(PDFW_SetColor(page, style.color));
  RETURN_IF_FAILED(PDFW_SetTextRenderMode(page, style.rendering_mode));
  return style.rendering_mode == PdfwRenderMode::kFill ? kOk
                                                       : PDFW_SetLineWidth(page, style.line_width);
}

WString Tool_DescribeMissingFont(WStringView face) {
  WString used;
  if (Err_Failed(PDFW_GetFontSubstitute(face, &used)) || used.empty()) return {};
  return Str_Format(W("'%s' is not installed; the text is set in '%s'."), face, used);
}

ErrCode CNewDocumentOps::CreateWith(const CDocumentOptions& options) {
  Release();
  RETURN_IF_FAILED(PDFW_NewDocument(&item_.writer_document));
  RETURN_IF_FAILED(WriteInfo(Document(), options.info));
  RETURN_IF_FAILED(WriteViewerSettings(Document(), options.general));
  RETURN_IF_FAILED(WriteSecurity(Document(), options.security));
  RETURN_IF_FAILED(SetCompression(Document(), options.compression));
  CPageList& list = Tool_GetPageList(item_);
  const std::vector<CPageNode*> pages = list.All<CPageNode>();
  CStageProgress progress(listener_, StageBar::kStep, std::ssize(pages));
  std::vector<CPageNode*> left_out;
  for (CPageNode* page : pages) {
    bool is_left_out = false;
    RETURN_IF_FAILED(AddPage(*page, &is_left_out));
    if (is_left_out) left_out.push_back(page);
    if (!progress.Step()) return kErrAppCancelled;
  }
  // Numbers, watermarks and the signature go on the pages that the file has.
  for (const CPageNode* page : left_out) {
    if (const int index = list.IndexOf(page); index >= 0) list.DeleteAt(index);
  }
  return !pages.empty() && left_out.size() == pages.size() ? kWarnNothingWritten : kOk;
}

void CNewDocumentOps::Release() {
  images_.clear();
  item_.ResetWriterHandles(true);
  item_.writer_document.reset();
}

ErrCode CNewDocumentOps::AddPage(CPageNode& page, bool* left_out) {
  RETURN_IF_FAILED(LoadImages(page, left_out));
  if (*left_out) return kOk;
  const PageRecord& record = page.record;
  // The writer's pages start at 0 0. A page of a file whose box starts elsewhere is drawn moved by
  // that corner, so that what is placed on it keeps its place when it is laid over the file's page.
  const CPdfWriterMatrix shift = {.e = -std::min(record.media_box.left, record.media_box.right),
                                  .f = -std::min(record.media_box.top, record.media_box.bottom)};
  RETURN_IF_FAILED(PDFW_AddPage(Document(), record.media_box.Width(), record.media_box.Height(),
                                &page.writer_page));
  RETURN_IF_FAILED(
      PDFW_SetPageBox(page.writer_page, PdfwPageBox::kMedia, shift.Apply(record.media_box)));
  if (!IsSameBox(record.crop_box, record.media_box)) {
    RETURN_IF_FAILED(
        PDFW_SetPageBox(page.writer_page, PdfwPageBox::kCrop, shift.Apply(record.crop_box)));
  }
  if (record.rotation != 0)
    RETURN_IF_FAILED(PDFW_SetPageRotation(page.writer_page, record.rotation));
  for (size_t index = 0; index < page.GetChildCount(); ++index) {
    CItemLink* link = page.GetChild(index)->As<CItemLink>();
    if (!link || !link->GetTarget()) continue;
    RETURN_IF_FAILED(PDFW_SaveState(page.writer_page));
    RETURN_IF_FAILED(
        PDFW_ConcatMatrix(page.writer_page, CPdfWriterMatrix(link->placement).Concat(shift)));
    RETURN_IF_FAILED(DrawItem(page.writer_page, *Tool_ResolveLink(link)));
    RETURN_IF_FAILED(PDFW_RestoreState(page.writer_page));
  }
  return PDFW_EndPage(page.writer_page);
}

// A page that was to show pictures, none of which can be loaded, would be a blank page.
ErrCode CNewDocumentOps::LoadImages(CPageNode& page, bool* left_out) {
  size_t pictures = 0, loaded = 0;
  for (size_t index = 0; index < page.GetChildCount(); ++index) {
    CItemLink* link = page.GetChild(index)->As<CItemLink>();
    CItemNode* target = link && link->GetTarget() ? Tool_ResolveLink(link) : nullptr;
    CImagePageItem* image = target ? target->As<CImagePageItem>() : nullptr;
    if (!image) continue;
    ++pictures;
    if (!images_.contains(image)) RETURN_IF_FAILED(AddImage(*image, link->placement));
    if (images_.contains(image)) ++loaded;
  }
  *left_out = pictures > 0 && loaded == 0;
  return kOk;
}

ErrCode CNewDocumentOps::DrawItem(CPdfWriterPage* page, CItemNode& item) {
  if (CTextSource* block = item.As<CTextSource>()) return DrawTextItem(page, *block);
  if (CImagePageItem* image = item.As<CImagePageItem>()) {
    const auto added = images_.find(image);
    return added != images_.end() ? PDFW_DrawImage(page, added->second, 0, 0, 1, 1) : kOk;
  }
  if (const CDrawingItem* drawing = item.As<CDrawingItem>()) {
    for (const CDrawingItem::Command& command : drawing->commands)
      RETURN_IF_FAILED(std::visit(ShapePainter{page}, command));
  }
  return kOk;
}

// One picture at a time is in memory uncompressed.
namespace {

// Whether the rows read through the open file are of the file that the first opening read: another
// file put in its place, or its removal, leaves the open one to be read whole.
bool RowsAsRead(WStringView path) {
  return CSourceFile::HoldsAsRead(CSourceFile::ChangeSinceOpened(path),
                                  SourceReading::kThroughHandle);
}

}  // namespace

ErrCode CNewDocumentOps::AddImage(CImagePageItem& image, const CPdfWriterMatrix& placement) {
  image.AddUse(true);
  const CScopeExit release([&] {
    image.ReleaseUse(false);
    CInputFileItem* file = image.GetOwnerItem();
    if (file && image.GetIndex() + 1u == file->GetPageCount()) file->Close();
  });
  bool added = false;
  RETURN_IF_FAILED(AddImageRows(image, placement, &added));
  if (added) return kOk;
  const bool has_pixels = image.GetPage() && image.DecodePage();
  if (!has_pixels && Err_IsCancelled(image.GetResult())) return kErrAppCancelled;
  // A file read a piece at a time and written in place meanwhile gave rows of two versions, or
  // met the other version where it failed to read.
  if (image.IsUnchanged() && image.GetPathInfo() && !RowsAsRead(image.GetPathInfo()->Path())) {
    if (!on_missing_image_) return kErrAppInputChanged;
    on_missing_image_(kErrAppInputChanged, image.GetPathInfo()->Path());
    return kOk;
  }
  if (!has_pixels) {
    if (!on_missing_image_) return kErrAppNotReady;
    on_missing_image_(Err_Failed(image.GetResult()) ? image.GetResult() : kErrAppNotReady,
                      image.GetPathInfo()->Path());
    return kOk;
  }
  if (Err_IsWarning(image.GetResult())) ReportPicture(image, image.GetResult());
  ImagePagePtr copy;
  CImagePage* prepared =
      item_.options.graphics.PrepareImage(image.GetPage(), std::hypot(placement.a, placement.b),
                                          std::hypot(placement.c, placement.d), &copy);
  if (!prepared) return kErrAppOutOfMemory;
  // No setting changed the picture, whose JPEG data can then go in as it is; data that was read
  // only in part is coded anew from the rows that were read, with the rest blank. The writer
  // reads the file again a piece at a time as it codes the picture.
  auto file = std::make_unique<CFileStream>();
  int32_t format = 0;
  WString decoded;
  if (copy || !image.IsUnchanged() || image.GetResult() != kOk ||
      Err_Failed(IQV_GetPageInt(image.GetPage(), kPropFormat, &format)) ||
      static_cast<uint32_t>(format) != kFormatJpeg || !image.GetPathInfo() ||
      Err_Failed(IQV_GetPageString(image.GetPage(), kPropDataDigest, &decoded)) ||
      Err_Failed(file->OpenForReading(image.GetPathInfo()->Path()).Code())) {
    file.reset();
  }
  uint32_t index = 0;
  if (!copy) copy = image.HandOut();
  if (!copy) return kErrAppOutOfMemory;
  RETURN_IF_FAILED(PDFW_AddImage(Document(), copy.release(), false, &index));
  images_[&image] = index;
  if (!file) return PDFW_PrepareImage(Document(), index);
  auto jpeg = std::make_unique<CDigestedStream>(std::move(file));
  const std::shared_ptr<const StreamReading> reading = jpeg->Reading();
  const int64_t size = jpeg->GetSize();
  const std::unique_ptr<CStream> rest = jpeg->Clone();
  RETURN_IF_FAILED(PDFW_SetImageJpegData(Document(), index, std::move(jpeg)));
  RETURN_IF_FAILED(PDFW_PrepareImage(Document(), index));
  // The data that went in must be the data that was decoded: a file written over since, even
  // with its size and times, is named and its picture left out, where the page would show
  // another. Data that the writer read only in part, as far as it took to refuse it and code the
  // pixels anew, is read on to its end: a refusal for data of another size or kind, which a file
  // written over meanwhile gives, is named in the same way, where the decoded pixels would go in
  // coded anew without a word.
  Md5Digest digest = reading->md5.Final();
  const bool read_whole =
      reading->reached >= size || (rest && rest->GetSize() == size &&
                                   Err_Succeeded(Strm_DigestToEnd(*reading, *rest, &digest)));
  if (read_whole && IQV_DigestText(digest) == decoded) return kOk;
  images_.erase(&image);
  if (!on_missing_image_) return kErrAppInputChanged;
  on_missing_image_(kErrAppInputChanged, image.GetPathInfo()->Path());
  return kOk;
}

void CNewDocumentOps::ReportPicture(CImagePageItem& image, ErrCode result) {
  if (!on_missing_image_) return;
  const CInputFileItem* file = image.GetOwnerItem();
  const WString path(image.GetPathInfo()->Path());
  on_missing_image_(
      result, file && file->GetPageCount() > 1 ? App_PageSubject(path, image.GetIndex()) : path);
}

// The file stays open until the picture is coded, which reads its rows twice: once for the
// layout, and once to code them.
ErrCode CNewDocumentOps::AddImageRows(CImagePageItem& image, const CPdfWriterMatrix& placement,
                                      bool* added) {
  *added = false;
  if (!image.GetPathInfo()) return kOk;
  // The readings go a piece at a time, with nothing in the data of some formats to tell rows of
  // one version from those of another: the file written in place meanwhile, even with its size
  // and times set back, is named and its picture left out. One put in its place or removed leaves
  // the open file to be read whole.
  const CPathInfo& file = *image.GetPathInfo();
  const WString& path = file.Path();
  ImagePagePtr rows;
  PagePixelType type = PagePixelType::kNone;
  if (!image.IsUnchanged() || image.GetResult() != kOk || !image.GetPathInfo() ||
      Err_Failed(IQV_CopyPageRows(image.GetPage(), &rows)) ||
      Err_Failed(IQV_GetPixelType(rows.get(), &type)) || type == PagePixelType::kRgba32 ||
      type == PagePixelType::kGrayAlpha16) {
    return kOk;
  }
  // A setting that changes the picture decodes this copy whole, as it would the page.
  CImagePage* prepared =
      item_.options.graphics.PrepareImage(rows.get(), std::hypot(placement.a, placement.b),
                                          std::hypot(placement.c, placement.d), nullptr);
  if (prepared != rows.get()) return kOk;
  uint32_t state = 0;
  ErrCode decoded = kOk;
  if (Err_Succeeded(IQV_GetPageState(rows.get(), &state)) && !(state & kImgStatePending))
    decoded = IQV_DecodePage(rows.get());
  uint32_t index = 0;
  RETURN_IF_FAILED(PDFW_AddImage(Document(), rows.release(), false, &index));
  *added = true;
  // JPEG data that stands for the picture goes in as it is, which the writer reads again.
  if (int32_t format = 0; Err_Succeeded(IQV_GetPageInt(image.GetPage(), kPropFormat, &format)) &&
                          static_cast<uint32_t>(format) == kFormatJpeg) {
    auto jpeg = std::make_unique<CFileStream>();
    if (Err_Succeeded(jpeg->OpenForReading(path).Code()))
      RETURN_IF_FAILED(PDFW_SetImageJpegData(Document(), index, std::move(jpeg)));
  }
  ErrCode result = PDFW_PrepareImage(Document(), index);
  // Damage that the reading met is then that of the change, which alone is named.
  if (!RowsAsRead(path)) {
    result = kErrAppInputChanged;
  } else if (Err_IsWarning(decoded)) {
    ReportPicture(image, decoded);
  }
  if (Err_IsWarning(result)) ReportPicture(image, result);
  if (Err_Succeeded(result)) {
    images_[&image] = index;
    files_read_.push_back(path);
    return kOk;
  }
  if (Err_IsCancelled(result)) return kErrAppCancelled;
  if (!on_missing_image_) return result;
  on_missing_image_(result, image.GetPathInfo()->Path());
  return kOk;
}

ErrCode CNewDocumentOps::DrawTextItem(CPdfWriterPage* page, CTextSource& block) {
  CNamedEntryNode* font = block.style.font.get();
  if (!font) return kErrAppNotReady;
  if (!font->writer_font) {
    int id = kPdfwNoFont;
    RETURN_IF_FAILED(
        PDFW_AddFont(Document(), font->font.weight, font->font.italic, font->font.name, &id));
    font->writer_font = id;
  }
  block.AddUse(true);
  const CScopeExit release([&] { block.ReleaseUse(false); });
  WStringView text;
  TextBoxRecord record;
  RETURN_IF_FAILED(block.GetText(&text));
  RETURN_IF_FAILED(Tool_SelectTextStyle(page, block.style, *font->writer_font, &record));
  RETURN_IF_FAILED(PDFW_SetLinkDetection(Document(), block.style.detect_urls));
  return PDFW_DrawTextInRect(page, {0, 0, block.width, -block.height}, text, 0,
                             static_cast<uint32_t>(block.style.align), &record);
}

ErrCode CNewDocumentOps::AddWatermark(CWatermarkItem& watermark) {
  WatermarkRecord record;
  return watermark.ToEngine(Tool_GetPageList(item_).GetPageCount(), &record)
             ? PDFW_AddWatermark(Document(), record)
             : kOk;
}

ErrCode CNewDocumentOps::Sign(const CSignatureSettings& signature) {
  if (!signature.certificate) return kErrAppCertificateInvalid;
  const std::vector<CPageNode*> pages = Tool_GetPageList(item_).All<CPageNode>();
  const CPageNode* node =
      pages.empty() ? nullptr : pages[GetSignaturePage(signature, pages.size())];
  if (node) {
    const PageRecord& record = node->record;
    const PdfwRect& box = record.crop_box.IsFlat() ? record.media_box : record.crop_box;
    if (!box.IsFlat()) RETURN_IF_FAILED(CheckSignaturePlace(signature, box));
  }
  CPdfWriterPage* page = node ? node->writer_page : nullptr;
  return PDFW_SignWithStoreCertificate(Document(), signature.certificate, page,
                                       ToSignatureInfo(signature));
}

ErrCode CNewDocumentOps::Save(const WString& path, FileDisposition disposition) {
  RETURN_IF_FAILED(PDFW_SetProgressCallback(Document(), Tool_EngineProgress(listener_)));
  const CScopeExit detach([&] { PDFW_SetProgressCallback(Document(), {}); });
  if (disposition != FileDisposition::kCreateNew) {
    RETURN_IF_FAILED(PDFW_SaveToFile(Document(), path));
  } else {
    CReplacingFile file;
    RETURN_IF_FAILED(file.OpenNew(path));
    RETURN_IF_FAILED(PDFW_SaveToStream(Document(), &file.Stream()));
    RETURN_IF_FAILED(RowsStillRead());
    RETURN_IF_FAILED(file.Commit());
  }
  return RowsStillRead();
}

// A file written in place while its rows were read again would have given the document rows of
// two versions: it is named, and the document is not kept.
ErrCode CNewDocumentOps::RowsStillRead() {
  ErrCode result = kOk;
  for (const WString& path : files_read_) {
    if (RowsAsRead(path)) continue;
    if (on_missing_image_ && result == kOk) on_missing_image_(kErrAppInputChanged, path);
    result = kErrAppInputChanged;
  }
  return result;
}

void CNewDocumentOps::KeepUnshownCharacters() {
  std::u32string unshown;
  if (Document() && Err_Succeeded(PDFW_GetUnshownCharacters(Document(), &unshown)))
    NoteUnshown(unshown);
}

void Tool_ReportUnshownCharacters(CStageListener& listener, const CDocumentItem& item,
                                  WStringView path) {
  constexpr size_t kMostNamed = 20;
  const std::u32string& unshown = item.unshown_characters;
  if (unshown.empty()) return;
  WString details;
  for (size_t i = 0; i < std::min(unshown.size(), kMostNamed); ++i) {
    WString character;
    Str_AppendCodePoint(&character, unshown[i]);
    details += Str_Format(i == 0 ? W("%s (U+%04X)") : W(", %s (U+%04X)"), character,
                          static_cast<uint32_t>(unshown[i]));
  }
  if (unshown.size() > kMostNamed)
    details += Str_Format(W(" and %d more"), unshown.size() - kMostNamed);
  listener.ReportWarning(kWarnAppUnshownCharacters, path, details + W("."));
}
