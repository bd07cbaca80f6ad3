#include "pdf/writer/canvas/text_box.h"

#include "base/text/bidi.h"
#include "pdf/writer/canvas/line_breaker.h"
#include "pdf/writer/document/document.h"

namespace {

constexpr double kRoundingSlack = 1e-9;

double ResolveHeight(std::optional<double> given, double font_size, double otherwise) {
  if (given.value_or(0) == 0) return otherwise;
  return *given < 0 ? -*given * font_size / 100 : *given;
}

// Word spacing gives way before character spacing does.
void Squeeze(double excess, double spaces, double glyphs, PdfTextSpacing* spacing) {
  if (spaces > 0 && spacing->word_spacing > 0) {
    const double taken = std::min(excess, spaces * spacing->word_spacing);
    spacing->word_spacing -= taken / spaces;
    excess -= taken;
  }
  spacing->char_spacing -= excess / glyphs;
}

// The direction of the paragraph that holds the character at `at`: that of its first letter of a
// strong direction, from the line end before it on, or else left to right.
bool IsRightToLeftAt(WStringView text, size_t at) {
  const size_t before = text.find_last_of(W("\r\n"), at == 0 ? 0 : at - 1);
  const size_t start = before == text.npos || at == 0 ? 0 : before + 1;
  const size_t end = std::min(text.find_first_of(W("\r\n"), start), text.size());
  return Str_IsRightToLeft(text.substr(start, end - start)).value_or(false);
}

class CTextBox {
 public:
  CTextBox(CPdfCanvas& canvas, const PdfwRect& rect, uint32_t flags)
      : canvas_(canvas), rect_(rect), flags_(flags) {}

  ErrCode Resolve(const TextBoxRecord& record);
  void LayOut(WStringView text, size_t start, TextBoxRecord* record);
  ErrCode Draw();

 private:
  struct PlacedLine {
    PdfTextLine line;
    double top;
    bool is_last;        // of its paragraph, or of the text
    bool right_to_left;  // its paragraph's direction
  };

  ErrCode DrawLine(const PlacedLine& placed, double lowering);
  void ApplySpacing(const PdfTextSpacing& spacing);

  CPdfCanvas& canvas_;
  PdfwRect rect_;
  uint32_t flags_;
  const CPdfFont* font_ = nullptr;
  CPdfLineBreaker::Style style_;
  double percent_ = 100;
  double line_height_ = 0;
  double paragraph_height_ = 0;
  std::vector<PlacedLine> lines_;
  double room_below_ = 0;
  bool indent_dropped_ = false;
};

ErrCode CTextBox::Resolve(const TextBoxRecord& record) {
  const int font_id = record.font_id.value_or(0) != 0 ? *record.font_id : canvas_.FontId();
  const double size = record.font_size.value_or(0) != 0 ? *record.font_size : canvas_.FontSize();
  if (size <= 0) return kErrWrtInvalidArgument;
  font_ = canvas_.Document().Fonts().Find(font_id);
  if (!font_) return kErrWrtInvalidFontId;
  line_height_ = ResolveHeight(record.line_height, size, size);
  paragraph_height_ = ResolveHeight(record.paragraph_height, size, line_height_);

  const CPdfCanvasState& state = canvas_.State();
  percent_ = record.horizontal_scaling.value_or(state.horizontal_scaling);
  if (percent_ <= 0) percent_ = 100;
  style_.spacing = {size, record.char_spacing.value_or(state.char_spacing), 0, percent_ / 100};
  style_.width = rect_.Width();
  style_.mode = record.line_break_mode.value_or(PdfwLineBreakMode::kParagraph);
  style_.indent = record.indent.value_or(0);
  if (style_.indent < 0) {
    style_.indent *= -style_.spacing.Advance(Font_EncodeCharacter(font_->Program(), ' '));
  }
  indent_dropped_ = style_.indent >= style_.width;
  if (indent_dropped_) style_.indent = 0;
  style_.spacing.word_spacing = record.word_spacing.value_or(state.word_spacing);
  return kOk;
}

void CTextBox::LayOut(WStringView text, size_t start, TextBoxRecord* record) {
  CPdfLineBreaker breaker(canvas_.Document().Fonts(), *font_, style_, text, start);
  room_below_ = rect_.Height();
  while (line_height_ <= room_below_ + kRoundingSlack && !breaker.AtEnd()) {
    const size_t line_start = breaker.Position();
    PdfTextLine line = breaker.NextLine();
    const bool ends_paragraph = line.ends_paragraph;
    // A paragraph's first line stays, empty, where its first word is wider than what its indent
    // leaves.
    if (line.text.empty() && !ends_paragraph && !line.starts_paragraph) continue;
    if (!(flags_ & kPdfwTextMeasureOnly)) {
      const bool right_to_left = Str_HasRightToLeft(line.text) && IsRightToLeftAt(text, line_start);
      lines_.push_back({std::move(line), rect_.bottom + room_below_,
                        ends_paragraph || breaker.AtEnd(), right_to_left});
    }
    room_below_ -= ends_paragraph ? paragraph_height_ : line_height_;
  }
  record->end_y = rect_.bottom + room_below_;
  record->consumed = breaker.Position() - start;
  record->indent_dropped = indent_dropped_;
}

ErrCode CTextBox::Draw() {
  RETURN_IF_FAILED(canvas_.SetHorizontalScaling(percent_));
  RETURN_IF_FAILED(canvas_.SetFont(font_->Id(), style_.spacing.size));
  const uint32_t vertical = flags_ & kPdfwTextVerticalMask;
  double lowering = vertical == kPdfwTextBottom ? room_below_ : 0;
  if (vertical == kPdfwTextMiddle) lowering = room_below_ / 2;
  for (const PlacedLine& line : lines_) RETURN_IF_FAILED(DrawLine(line, lowering));
  ApplySpacing(style_.spacing);
  return kOk;
}

ErrCode CTextBox::DrawLine(const PlacedLine& placed, double lowering) {
  WStringView text = placed.line.text;
  text = text.substr(0, text.find_last_not_of(W(" \t")) + 1);
  if (text.empty()) return kOk;
  // Drawn from left to right in the order that the reader sees.
  WString visual;
  if (Str_HasRightToLeft(text)) {
    visual = Str_VisualLine(text, placed.right_to_left);
    text = visual;
  }
  const std::vector<FontCode> codes = canvas_.Document().Fonts().Encode(*font_, text);
  const auto glyphs = static_cast<double>(codes.size());
  const auto spaces = static_cast<double>(std::ranges::count_if(codes, &FontCode::IsSpace));

  PdfTextSpacing spacing = style_.spacing;
  double x = rect_.left + (placed.line.starts_paragraph ? style_.indent : 0);
  const double room = rect_.right - x - spacing.Width(codes);
  const uint32_t alignment = flags_ & kPdfwTextHorizontalMask;
  if (room < 0) {
    Squeeze(-room / spacing.scale, spaces, glyphs, &spacing);
  } else if (alignment == kPdfwTextCenter || alignment == kPdfwTextRight) {
    x += alignment == kPdfwTextCenter ? room / 2 : room;
  } else if (alignment == kPdfwTextJustifyAll ||
             (alignment == kPdfwTextJustify && !placed.is_last)) {
    (spaces > 0 ? spacing.word_spacing : spacing.char_spacing) +=
        room / spacing.scale / (spaces > 0 ? spaces : glyphs);
  }
  ApplySpacing(spacing);
  return canvas_.ShowText(PdfwPoint{x, placed.top - lowering}, text);
}

void CTextBox::ApplySpacing(const PdfTextSpacing& spacing) {
  canvas_.SetCharSpacing(spacing.char_spacing);
  canvas_.SetWordSpacing(spacing.word_spacing);
}

}  // namespace

ErrCode Cnv_DrawTextInRect(CPdfCanvas& canvas, const PdfwRect& rect, WStringView text, size_t start,
                           uint32_t text_flags, TextBoxRecord* record) {
  if (text.empty() || !(rect.Width() > 0)) return kErrWrtInvalidArgument;
  if (start >= text.size()) return kWarnWrtNoTextLeft;
  TextBoxRecord defaults;
  if (!record) record = &defaults;

  CTextBox box(canvas, rect, text_flags);
  RETURN_IF_FAILED(box.Resolve(*record));
  box.LayOut(text, start, record);
  return text_flags & kPdfwTextMeasureOnly ? kOk : box.Draw();
}
