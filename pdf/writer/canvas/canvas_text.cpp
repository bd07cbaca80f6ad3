#include <algorithm>
#include <cmath>
#include <utility>

#include "pdf/writer/annotations/url_detector.h"
#include "pdf/writer/canvas/canvas.h"
#include "pdf/writer/canvas/text_spacing.h"
#include "pdf/writer/document/document.h"

namespace {

// The largest integer that every reader takes.
constexpr int kMaxAdjustment = 32767;

double AnchorHeight(PdfwTextAnchor anchor, const FontInfo& info) {
  if (anchor == PdfwTextAnchor::kTop) return info.ascent / kGlyphUnits;
  return anchor == PdfwTextAnchor::kBottom ? info.descent / kGlyphUnits : 0;
}

// Supplies the word spacing that a reader would not apply by itself.
std::vector<int> WordSpacingAdjustments(std::span<const FontCode> run,
                                        const PdfTextSpacing& spacing) {
  std::vector<int> adjustments(run.size());
  for (size_t i = 1; i < run.size(); ++i) {
    const FontCode& previous = run[i - 1];
    adjustments[i] =
        spacing.Adjustment(spacing.ReaderAdvance(previous) - spacing.Advance(previous));
  }
  return adjustments;
}

}  // namespace

CPdfFont* CPdfCanvas::CurrentFont() const { return document_.Fonts().Find(font_id_); }

ErrCode CPdfCanvas::SetFont(int font_id, double size) {
  if (font_id != kPdfwNoFont) {
    if (!document_.Fonts().Find(font_id)) return kErrWrtInvalidFontId;
    font_id_ = font_id;
  }
  if (size > 0) font_size_ = size;
  return kOk;
}

ErrCode CPdfCanvas::SetTextState(const TextStateRecord& record) {
  RETURN_IF_FAILED(SetFont(record.font_id, record.font_size));
  Current().text_state = record;
  return kOk;
}

TextStateRecord CPdfCanvas::GetTextState() const {
  TextStateRecord record = State().text_state;
  record.font_id = font_id_;
  record.font_size = font_size_;
  return record;
}

ErrCode CPdfCanvas::TextWidth(WStringView text, double* width) const {
  *width = 0;
  const CPdfFont* font = CurrentFont();
  if (!font) return kErrWrtInvalidFontId;
  *width = PdfTextSpacing{.size = font_size_}.Width(document_.Fonts().Encode(*font, text));
  return kOk;
}

void CPdfCanvas::OpenText() {
  if (mode_ == Mode::kText) return;
  EndPath();
  resources_.AddProcSets(kProcSetText);
  content_.WriteLine("BT");
  mode_ = Mode::kText;
  text_ = {};
}

ErrCode CPdfCanvas::EndText() {
  if (mode_ != Mode::kText) return kErrWrtNoTextObject;
  content_.WriteLine("ET");
  mode_ = Mode::kIdle;
  return kOk;
}

void CPdfCanvas::ChangeSpacing(double& field, double value, std::string_view format) {
  OpenText();
  if (std::exchange(field, value) != value) content_.PrintLine(format, Fmt_ShortReal(value));
}

void CPdfCanvas::SetCharSpacing(double spacing) {
  ChangeSpacing(Current().char_spacing, spacing, "%s Tc");
}

void CPdfCanvas::SetWordSpacing(double spacing) {
  ChangeSpacing(Current().word_spacing, spacing, "%s Tw");
}

ErrCode CPdfCanvas::SetHorizontalScaling(double percent) {
  if (percent <= 0) return kErrWrtInvalidArgument;
  ChangeSpacing(Current().horizontal_scaling, percent, "%s Tz");
  return kOk;
}

void CPdfCanvas::SetTextMatrix(const CPdfWriterMatrix& matrix) {
  OpenText();
  CPdfWriterMatrix reached = matrix;
  if (matrix.IsIdentity2x2() && text_.matrix.IsIdentity2x2()) {
    const PdfwPoint line = text_.matrix.Apply(text_.line_origin);
    const PdfwPoint step{Fmt_Round3(matrix.e - line.x), Fmt_Round3(matrix.f - line.y)};
    if (step != PdfwPoint{} || text_.pen != text_.line_origin) {
      content_.PrintLine("%f %f TD", step.x, step.y);
    }
    reached.e = line.x + step.x;
    reached.f = line.y + step.y;
  } else {
    WriteMatrix(matrix, "Tm");
  }
  text_.matrix = reached;
  text_.line_origin = text_.pen = {};
}

void CPdfCanvas::BeginRun(CPdfFont& font, std::span<const FontCode> run, double size,
                          PdfwPoint start) {
  const FontForm form = run.front().form;
  font.MarkUsed(run);
  if (font.Id(form) != text_.font_id || size != text_.font_size) {
    const std::string name = Str_FormatA("F%d", font.Id(form));
    resources_.Use(PdfResourceKind::kFont, name, font.Dictionary(form));
    content_.PrintLine("/%s %s Tf", name, Fmt_ShortReal(size));
    text_.font_id = font.Id(form);
    text_.font_size = size;
  }
  if (start != text_.line_origin || start != text_.pen) {
    content_.PrintLine("%f %f TD", start.x - text_.line_origin.x, start.y - text_.line_origin.y);
    text_.line_origin = text_.pen = start;
  }
}

void CPdfCanvas::WriteRun(std::span<const FontCode> run, std::span<const int> adjustments) {
  const bool wide = run.front().form == FontForm::kTwoByte;
  const bool adjusted = std::ranges::any_of(adjustments, [](int amount) { return amount != 0; });
  if (adjusted) content_.WriteChar('[');
  content_.WriteChar(wide ? '<' : '(');
  for (size_t i = 0; i < run.size(); ++i) {
    for (int rest = adjustments[i]; rest != 0;) {
      const int amount = std::clamp(rest, -kMaxAdjustment, kMaxAdjustment);
      content_.Printf(wide ? ">%d<" : ")%d(", amount);
      rest -= amount;
    }
    if (wide) {
      content_.WriteHex16(run[i].code);
    } else {
      content_.WriteLiteralByte(static_cast<uint8_t>(run[i].code));
    }
  }
  content_.WriteChar(wide ? '>' : ')');
  content_.WriteLine(adjusted ? "] TJ" : " Tj");
}

ErrCode CPdfCanvas::ShowText(std::optional<PdfwPoint> point, WStringView text) {
  if (text.empty()) return kOk;
  CPdfFont* font = CurrentFont();
  if (!font) return kErrWrtInvalidFontId;
  const std::vector<FontCode> codes = document_.Fonts().Encode(*font, text);
  if (font_size_ <= 0 || std::ranges::all_of(codes, &FontCode::IsSpace)) return kOk;

  OpenText();
  PdfwPoint start = point.value_or(text_.line_origin);
  if (point) start.y -= AnchorHeight(State().text_state.anchor, font->Info()) * font_size_;
  const auto spacing = PdfTextSpacing::Of(State(), font_size_);
  PdfwPoint pen = start;
  for (const std::span<const FontCode> run : Font_SplitRuns(codes)) {
    BeginRun(document_.Fonts().FontOf(*font, run.front()), run, font_size_, pen);
    WriteRun(run, WordSpacingAdjustments(run, spacing));
    pen.x += spacing.Width(run);
    text_.pen = pen;
  }

  if (document_.Settings().DetectsLinks()) {
    std::vector<double> offsets{0};
    for (const FontCode& code : codes) offsets.push_back(offsets.back() + spacing.Advance(code));
    DetectLinks(*font, font_size_, codes, start, offsets);
  }
  return kOk;
}

void CPdfCanvas::DetectLinks(const CPdfFont& font, double size, std::span<const FontCode> codes,
                             PdfwPoint start, std::span<const double> offsets) {
  // One byte a code keeps the indexes in step; anything but ASCII ends an address.
  std::string text;
  for (const FontCode& code : codes) {
    text += code.character < 0x80 ? static_cast<char>(code.character) : ' ';
  }
  const FontInfo& info = font.Info();
  const double margin = std::min(size / 10, 1.0);
  const double top = start.y + (info.ascent - info.internal_leading) * size / kGlyphUnits + margin;
  const double bottom = start.y + info.descent * size / kGlyphUnits;
  const CPdfWriterMatrix to_page = CPdfWriterMatrix(text_.matrix).Concat(State().ctm);

  size_t position = 0;
  while (const auto link = CUrlDetector::Standard().Scan(std::string_view(text).substr(position))) {
    const size_t first = position + link->start;
    position = first + link->length;
    const PdfwRect box{start.x + offsets[first] - margin, top, start.x + offsets[position] + margin,
                       bottom};
    AddLinkAnnotation(to_page.Apply(box), link->url);
  }
}
