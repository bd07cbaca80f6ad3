#include <algorithm>
#include <span>
#include <utility>

#include "base/io/file_system.h"
#include "base/text/format.h"
#include "base/text/text_decoding.h"
#include "base/text/unicode.h"
#include "lang/lang_manager.h"
#include "resources/pdfkorrin3/icons.h"
#include "tools-app/model/geometry.h"
#include "tools-app/model/items/drawing_item.h"
#include "tools-app/model/items/item_walks.h"
#include "tools-app/model/items/named_entry_node.h"
#include "tools-app/model/items/text_source.h"
#include "tools-app/model/text/name_macros.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/app_util.h"
#include "tools-app/settings/keys.h"
#include "tools-app/tools/create/creating_tool.h"
#include "tools-app/tools/create/text_painter.h"
#include "tools-app/tools/pipeline/new_document_ops.h"

namespace {

constexpr ToolInfo kTextToPdf = {ToolId::kTextToPdf,
                                 W("TextToPDF"),
                                 ToolGroup::kCreatesPdf,
                                 W("Text"),
                                 W("Select and Convert text files to PDF"),
                                 W("Create a New PDF Document From Text"),
                                 IDI_TOOL_TEXT_TO_PDF};

// Keeps rounding from taking the last line out of a box that was measured to hold it.
constexpr double kBoxSlack = 0.05;

// The lines of a text file, counted from 1, that hold bytes that do not decode, controls, or bytes
// that read as UTF-16 as well.
WString LineNumbers(std::span<const size_t> numbers) {
  WString lines;
  for (const size_t line : numbers) lines += Str_Format(lines.empty() ? W("%d") : W(", %d"), line);
  return lines;
}

WString LineDetails(const DecodedText& decoded, std::span<const size_t> numbers) {
  return Str_Format(Lang_TranslateFormat(W("Read as %s; lines: %s.")),
                    Str_EncodingName(decoded.encoding), LineNumbers(numbers));
}

// What makes the content no text, or nothing.
WStringView NotTextReason(ByteSpan content, const DecodedText& decoded) {
  if (Str_IsPdfFile(content)) return W("It is a PDF document.");
  const bool only_controls =
      !decoded.control_lines.empty() &&
      std::ranges::all_of(decoded.text, [](WChar unit) { return unit <= ' '; });
  return only_controls ? W("It holds nothing but zero bytes and control characters.")
                       : WStringView();
}

void AddLine(CDrawingItem& drawing, PdfwPoint from, PdfwPoint to) {
  drawing.AddMoveTo(from.x, from.y);
  drawing.AddLineTo(to.x, to.y);
  drawing.AddStrokePath(true);
}

// Pours texts into the columns of one page after the other.
class CTextLayout {
 public:
  CTextLayout(CWizardTool& tool, const CTextFormatSettings& format)
      : format_(format),
        cursor_(tool.Targets(), tool.Settings(), format.mode),
        box_(cursor_.ContentBox()),
        column_count_(std::max(format.column_count, 1)),
        column_width_((box_.Width() - (column_count_ - 1) * format.column_space) / column_count_) {
    macros_.SetToolName(tool.Info().internal_name);
  }

  ErrCode Begin() {
    return column_width_ > 0 && box_.Height() > 0 ? painter_.SetFont(format_.font)
                                                  : kErrAppNoRoomOnPage;
  }
  ErrCode AddText(const CPathInfo& input, WStringView text, const CStageListener& listener);
  bool HasDroppedIndent() const { return painter_.HasDroppedIndent(); }
  double ColumnWidth() const { return column_width_; }

 private:
  double ColumnLeft(int32_t column) const {
    return box_.left + column * (column_width_ + format_.column_space);
  }
  void MakeRoom(double height);
  void StartPage();
  ErrCode Pour(const std::shared_ptr<CTemporaryFile>& file, WStringView text, size_t start,
               size_t end, const CStageListener& listener);
  void AddLabel(const CPathInfo& input);
  CDrawingItem& AddDrawing(uint32_t color, double line_width);
  CTextSource& AddBlock(const CTextStyle& style, const CFontSpec& font, const PdfwRect& box);

  const CTextFormatSettings& format_;
  CLayoutCursor cursor_;
  const PdfwRect box_;
  const int32_t column_count_;
  const double column_width_;
  CTextPainter painter_;
  CNameMacros macros_{kMacrosForTextLabels};
  int32_t column_ = 0;
  double top_ = 0;
  // The text before ended with a form feed: the next one, in the same file, starts a page.
  bool page_ended_ = false;
};

// Moves on to the next column unless this one is empty or has that much left.
void CTextLayout::MakeRoom(double height) {
  if (!cursor_.NeedsPage() && (top_ == box_.top || top_ - height >= box_.bottom)) return;
  top_ = box_.top;
  if (!cursor_.NeedsPage() && ++column_ < column_count_) return;
  StartPage();
}

void CTextLayout::StartPage() {
  top_ = box_.top;
  cursor_.NewPage();
  column_ = 0;
  if (!format_.column_line || column_count_ == 1) return;
  CDrawingItem& lines = AddDrawing(0, 1);
  for (int32_t column = 1; column < column_count_; ++column) {
    const double x = ColumnLeft(column) - (format_.column_space + 1) / 2;
    AddLine(lines, {x, box_.top}, {x, box_.bottom});
  }
}

CDrawingItem& CTextLayout::AddDrawing(uint32_t color, double line_width) {
  CDrawingItem* drawing = Tool_GetDrawingList(cursor_.Document()).AddNew<CDrawingItem>();
  drawing->AddColour(color);
  drawing->AddLineWidth(line_width);
  cursor_.Page().AddLink(drawing);
  return *drawing;
}

CTextSource& CTextLayout::AddBlock(const CTextStyle& style, const CFontSpec& font,
                                   const PdfwRect& box) {
  CTextSource* block = Tool_GetTextItemList(cursor_.Document()).AddNew<CTextSource>();
  block->style = style;
  block->style.font = CNamedKeyList::FindOrAdd(Tool_GetFontList(cursor_.Document()), font);
  block->width = box.Width();
  block->height = box.Height() + kBoxSlack;
  cursor_.Page().AddLink(block, {.e = box.left, .f = box.top});
  return *block;
}

void CTextLayout::AddLabel(const CPathInfo& input) {
  const CTextLabelSettings& label = format_.label;
  const double height = Tool_ResolveSize(label.space, label.style.size);
  MakeRoom(height + Tool_ResolveSize(format_.style.line_space, format_.style.size));
  const double indent_share = label.align == TextAlign::kRight    ? 0
                              : label.align == TextAlign::kCenter ? 0.5
                                                                  : 1;
  const double left = ColumnLeft(column_) + label.indent * indent_share;
  const double right = left + column_width_ - label.indent;
  if (label.type == TextLabelType::kLine) {
    const double y = top_ - (height - label.line_width) / 2;
    AddLine(AddDrawing(label.line_color, label.line_width), {left, y}, {right, y});
  } else {
    macros_.SetFileName(input.GetOrMain(PathRole::kShown).Title());
    // An empty tag, as the default is, keeps its room: the writer draws no empty text.
    if (WString text = macros_.Expand(label.text); !text.empty()) {
      const double top = top_ - (height - label.style.size) / 2;
      CTextSource& block = AddBlock(label.style, label.font, {left, top, right, top - height});
      block.style.align = label.align;
      block.SetText(text);
    }
  }
  top_ -= height;
}

ErrCode CTextLayout::AddText(const CPathInfo& input, WStringView text,
                             const CStageListener& listener) {
  // The blocks read their text from here when they are drawn.
  WString path;
  RETURN_IF_FAILED(App_MakeTempFileName(&path));
  const auto file = std::make_shared<CTemporaryFile>(path);
  RETURN_IF_FAILED(File_WriteAll(path, Str_ToUtf16Bytes(text, ByteOrder::kLittle)));

  cursor_.BeginInput(input.GetOrMain(PathRole::kShown).Text());
  if (std::exchange(page_ended_, false) && !cursor_.NeedsPage()) StartPage();
  if (format_.label.enable) AddLabel(input);
  MakeRoom(Tool_ResolveSize(format_.style.line_space, format_.style.size));
  // Each form feed starts a new page, as a printer takes it; those that end the text leave no
  // empty page behind.
  const size_t last = text.find_last_not_of(W("\f\r\n"));
  const size_t tail = last == text.npos ? 0 : last + 1;
  page_ended_ = text.find('\f', tail) != text.npos;
  const WStringView kept = page_ended_ ? text.substr(0, tail) : text;
  for (size_t start = 0;;) {
    const size_t end = std::min(kept.find('\f', start), kept.size());
    RETURN_IF_FAILED(Pour(file, kept, start, end, listener));
    if (end == kept.size()) return kOk;
    StartPage();
    start = end + 1;
  }
}

// Sets text[start, end) from the current line on, in as many columns and pages as it takes.
ErrCode CTextLayout::Pour(const std::shared_ptr<CTemporaryFile>& file, WStringView text,
                          size_t start, size_t end, const CStageListener& listener) {
  while (start < end) {
    PdfwRect box = {ColumnLeft(column_), top_, ColumnLeft(column_) + column_width_, box_.bottom};
    size_t count = 0;
    RETURN_IF_FAILED(
        painter_.MeasureText(format_.style, text.substr(start, end - start), &box, &count));
    if (count == 0 && top_ == box_.top) return kErrAppNoRoomOnPage;
    if (count > 0)
      AddBlock(format_.style, format_.font, box).SetFileRange(file, start * sizeof(WChar), count);
    start += count;
    top_ = start < end ? box_.bottom : box.bottom;
    if (start >= end) return kOk;
    if (listener.IsCancelled()) return kErrAppCancelled;
    MakeRoom(box_.Height());
  }
  return kOk;
}

class CTextToPdfTool final : public CCreatingTool {
 public:
  CTextToPdfTool()
      : CCreatingTool(kTextToPdf, {W("General"), W("Document"), W("Conversion.Text")}) {}

 private:
  bool GathersSources() const override {
    return Settings().GetInt<ConversionMode>(kKeyConversionTextMode) == ConversionMode::kAllToOne;
  }
  bool LayOut(CStageListener& listener, const CItemArray& inputs) override;
};

bool CTextToPdfTool::LayOut(CStageListener& listener, const CItemArray& inputs) {
  // An indent as wide as a column in the window's fields is refused as an options file refuses
  // it, though the layout could set the paragraphs without it.
  if (FailForFaultAlone(listener)) return false;
  CTextFormatSettings format;
  Set_LoadTextConversion(&format, Settings());
  if (const CTextLabelSettings& label = format.label;
      label.enable && label.type == TextLabelType::kText) {
    if (const WString details = Tool_DescribeUnknownMacros(label.text, kMacrosForTextLabels);
        !details.empty())
      Warn(listener, kWarnAppUnknownMacro, kKeyConversionTextTagText, details);
  }
  const auto warn_font = [&](WStringView face, WStringView key) {
    if (const WString details = Tool_DescribeMissingFont(face); !details.empty())
      Warn(listener, kWarnAppFontNotInstalled, key, details);
  };
  warn_font(format.font.name, kKeyDocumentFontName);
  if (format.label.enable && format.label.type == TextLabelType::kText)
    warn_font(format.label.font.name, kKeyConversionTextTagFontName);
  CTextLayout layout(*this, format);
  CStageProgress progress(listener, StageBar::kOverall, std::ssize(inputs),
                          W("Building Document(s)..."));
  ErrCode code = layout.Begin();
  WString failed_input;
  for (size_t index = 0; index < inputs.size() && Err_Succeeded(code); ++index) {
    const CPathInfo& input = *Ui_GetItemFileRecord(inputs[index].get());
    failed_input = input.Path();
    Bytes content;
    const ErrCode read = File_ReadAll(input.Path(), &content);
    const DecodedText decoded = Str_DecodeText(content);
    const WString& text = decoded.text;
    if (const WStringView reason = NotTextReason(content, decoded); !reason.empty()) {
      listener.AskError(kErrAppNotText, StageButtons::kOk, input.Path());
      Fail(listener, kErrAppNotText, input.Path(), reason);
      SkipInput(input.Path());
      if (!progress.Step()) return false;
      continue;
    }
    if (!decoded.undecodable_lines.empty()) {
      Warn(listener, kWarnAppUndecodedText, input.Path(),
           LineDetails(decoded, decoded.undecodable_lines));
    }
    if (!decoded.control_lines.empty()) {
      Warn(listener, kWarnAppControlCharacters, input.Path(),
           LineDetails(decoded, decoded.control_lines));
    }
    if (decoded.other_reading) {
      WString guess = Str_DescribeGuess(decoded, Lang_Translate(kGuessedReading)) + W(".");
      // The guess has named the reading taken already.
      if (!decoded.utf16_lines.empty()) {
        guess += W(" ") + Str_Format(Lang_TranslateFormat(W("Lines: %s.")),
                                     LineNumbers(decoded.utf16_lines));
      }
      Warn(listener, kWarnAppPossiblyUtf16, input.Path(), guess);
    }
    if (Err_Failed(read) || text.empty()) {
      FailAloud(listener, Err_Failed(read) ? read : kErrFileEmpty, input.Path());
      SkipInput(input.Path());
    } else {
      code = layout.AddText(input, text, listener);
    }
    if (!progress.Step()) return false;
  }
  if (code == kErrAppNoRoomOnPage && failed_input.empty()) {
    FailForRoom(listener);
  } else if (Err_Failed(code) && !Err_IsCancelled(code)) {
    FailAloud(listener, code, failed_input);
  }
  // A negative indent counts spaces of the font, so only the layout knows its width.
  if (Err_Succeeded(code) && layout.HasDroppedIndent()) {
    const double indent = format.style.paragraph_indent;
    Warn(
        listener, kWarnAppIndentDropped, kKeyDocumentTextParagraphIndent,
        Str_Format(Lang_TranslateFormat(indent < 0 ? W("It is %g spaces; a column is %.1f pt wide.")
                                                   : W("It is %.1f pt; a column is %.1f pt wide.")),
                   std::abs(indent), layout.ColumnWidth()));
  }
  return Err_Succeeded(code);
}

}  // namespace

std::unique_ptr<CWizardTool> Tool_CreateTextToPdf() { return std::make_unique<CTextToPdfTool>(); }
