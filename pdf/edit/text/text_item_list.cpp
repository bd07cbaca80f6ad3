#include "pdf/edit/text/text_item_list.h"

#include <utility>

#include "base/checked_math.h"
#include "base/error_registry.h"
#include "pdf/edit/content/page_content.h"
#include "pdf/edit/pdfe_errors.h"

namespace {

// Far more than fits on a page that can be read.
constexpr size_t kMaxRuns = 1 << 20;
constexpr size_t kMaxCodes = 1 << 24;
constexpr double kMaxAdjustment = 1e12;
// What the warning of a page says was left out.
constexpr std::string_view kTooManyRuns =
    "it shows text more than 1048576 times, and the text after that is left out";
constexpr std::string_view kTooManyCodes =
    "it shows more than 16777216 characters, and the rest are left out";

uint32_t ToColor(const PdfRgb& rgb) {
  const auto level = [&](size_t i) { return uint32_t{ClampCast<uint8_t>(rgb[i] * 255)}; };
  return level(0) | level(1) << 8 | level(2) << 16;
}

}  // namespace

// A TJ number moves vertical text down, and horizontal scaling leaves it as it is.
double CTextItemList::Style::Shift(const CTextFont& text_font, double adjustment) const {
  if (text_font.IsVertical()) return adjustment * font_size / 1000;
  return -adjustment * font_size / 1000 * horizontal_scaling / 100;
}

// Spacing moves vertical text up, against its advance.
double CTextItemList::Style::Advance(const CTextFont& text_font, uint32_t code) const {
  const double spacing = character_spacing + (text_font.IsWordSpace(code) ? word_spacing : 0);
  if (text_font.IsVertical()) return text_font.VerticalAdvance(code) * font_size / 1000 - spacing;
  return (text_font.Width(code) * font_size / 1000 + spacing) * horizontal_scaling / 100;
}

double CTextItemList::Style::Spacing(const CTextFont& text_font, uint32_t code) const {
  if (font_size == 0) return 0;
  const double spacing = character_spacing + (text_font.IsWordSpace(code) ? word_spacing : 0);
  return (text_font.IsVertical() ? 1000 : -1000) * spacing / font_size;
}

CTextItemList::CodeMetrics CTextItemList::Measure(uint32_t style, const CTextFont& font,
                                                  uint32_t code) const {
  const auto measure = [&] {
    return CodeMetrics{styles_[style].Advance(font, code), styles_[style].Spacing(font, code)};
  };
  if (code >= KnownMetrics::kCodes) return measure();
  if (style != metrics_.style) {
    metrics_.style = style;
    metrics_.known.reset();
  }
  if (!metrics_.known[code]) {
    metrics_.values[code] = measure();
    metrics_.known.set(code);
  }
  return metrics_.values[code];
}

void CTextItemList::Reset(const CPdfMatrix& rotation) {
  rotation_ = rotation;
  metrics_.style = KnownMetrics::kNoStyle;
  styles_.clear();
  runs_.clear();
  codes_.clear();
  actual_texts_.clear();
  actual_depth_ = 0;
  lost_font_ = kOk;
  left_out_ = {};
}

void CTextItemList::BeginActualText(WString text) {
  if (actual_depth_++ > 0) return;
  actual_given_ = false;
  actual_texts_.push_back(std::move(text));
}

void CTextItemList::EndActualText() {
  if (actual_depth_ > 0) --actual_depth_;
}

ErrCode CTextItemList::LeftOut() const {
  if (left_out_.empty()) return kOk;
  return Err_FailWith(kWarnEditLeftOut, std::string(left_out_));
}

const CTextItemList::Style& CTextItemList::AddStyle(const CPdfGraphicsState& state) {
  const CPdfTextState& text = state.text;
  const Style style{
      text.font_index, text.render_mode,  ToColor(state.fill.rgb), ToColor(state.stroke.rgb),
      text.font_size,  text.char_spacing, text.word_spacing,       text.horizontal_scale,
      text.leading,    text.rise};
  if (styles_.empty() || styles_.back() != style) styles_.push_back(style);
  return styles_.back();
}

void CTextItemList::KeepLoss(const CTextFont& font) {
  const ErrCode code = font.Lost();
  if (!Edt_IsWorseLoss(code, lost_font_)) return;
  lost_font_ = code;
  if (!font.LostSubject().empty()) Err_SetSubject(code, font.LostSubject());
}

CPdfMatrix CTextItemList::Show(const CPdfGraphicsState& state, std::span<const CPdfObject> elements,
                               bool moved_in_text, bool hidden) {
  if (state.text.font_index == CTextFontTable::kNoFont) return {};
  if (runs_.size() == kMaxRuns) {
    if (left_out_.empty()) left_out_ = kTooManyRuns;
    return {};
  }
  const Style& style = AddStyle(state);
  const auto style_index = static_cast<uint32_t>(styles_.size() - 1);
  const CTextFont& font = fonts_->Get(style.font);
  KeepLoss(font);
  const size_t first_code = codes_.size();
  double advance = 0;
  double adjustment = 0;
  for (const CPdfObject& element : elements) {
    const CPdfString* string = element.AsString();
    if (!string) {
      const double number = element.AsNumber().value_or(0);
      adjustment = std::clamp(adjustment + number, -kMaxAdjustment, kMaxAdjustment);
      advance += style.Shift(font, number);
      continue;
    }
    const ByteSpan bytes = AsBytes(string->Data());
    size_t i = 0;
    for (size_t length = 0; i < bytes.size() && codes_.size() < kMaxCodes; i += length) {
      length = font.CodeLength(bytes.subspan(i));
      const uint32_t code = Edt_CodeKey(bytes.subspan(i, length));
      codes_.push_back({code, static_cast<float>(std::exchange(adjustment, 0))});
      if (lost_font_ == kOk && font.LacksText(code))
        lost_font_ = Err_FailWith(kWarnEditUnknownText, font.LacksTextSubject());
      advance += MetricsOf(style_index, font, code).advance;
    }
    if (i < bytes.size() && left_out_.empty()) left_out_ = kTooManyCodes;
  }
  const CPdfMatrix moved = font.IsVertical() ? CPdfMatrix{.f = -advance} : CPdfMatrix{.e = advance};
  if (hidden) {
    codes_.resize(first_code);
    return moved;
  }
  CPdfMatrix matrix = state.text.text_matrix;
  matrix.Multiply(state.ctm);
  uint32_t text = kOwnText;
  if (actual_depth_ > 0) {
    text = actual_given_ ? kNoText : static_cast<uint32_t>(actual_texts_.size() - 1);
    actual_given_ = true;
  }
  runs_.push_back({matrix, static_cast<uint32_t>(styles_.size() - 1),
                   static_cast<uint32_t>(first_code),
                   static_cast<uint32_t>(codes_.size() - first_code), moved_in_text, text});
  return moved;
}

// The text shares the advance of all the glyphs, from where the first is drawn.
void CTextItemList::SetActualText(const WString& text, TextItemRecord* item) const {
  const double start = item->positions.empty() ? 0 : item->positions.front();
  const double end = item->positions.empty() ? 0 : item->positions.back();
  const double first_adjustment = item->adjustments.empty() ? 0 : item->adjustments.front();
  item->text = text;
  item->positions.clear();
  item->adjustments.assign(text.size(), 0);
  item->spacings.assign(text.size(), 0);
  item->starts_glyph.assign(text.size(), false);
  if (!text.empty()) {
    item->adjustments.front() = first_adjustment;
    item->starts_glyph.front() = true;
  }
  const double share = text.empty() ? 0 : (end - start) / static_cast<double>(text.size());
  for (size_t i = 0; i <= text.size(); ++i) item->positions.push_back(start + share * i);
}

void CTextItemList::GetItem(size_t index, TextItemRecord* item, uint32_t flags) const {
  const Run& run = runs_[index];
  const Style& style = styles_[run.style];
  const CTextFont& font = fonts_->Get(style.font);
  item->text.clear();
  item->positions.clear();
  item->adjustments.clear();
  item->spacings.clear();
  item->starts_glyph.clear();
  // A TJ number is given as one that moves back along the baseline, in thousandths of the size at
  // which the glyphs are drawn.
  const double glyph_scale = font.GlyphScale();
  const double back = (font.IsVertical() ? -1 : 1) / glyph_scale;
  double position = 0;
  const size_t codes = flags & kTextItemMatrixOnly ? 0 : run.code_count;
  for (const Code& code : std::span(codes_).subspan(run.first_code, codes)) {
    const size_t start = item->text.size();
    if (flags & kTextItemRawCodes) {
      // A code of more than two bytes gives two units, its high half first.
      if (code.value > UINT16_MAX) item->text.push_back(static_cast<WChar>(code.value >> 16));
      item->text.push_back(static_cast<WChar>(code.value));
    } else {
      font.AppendText(code.value, &item->text);
    }
    if (flags & kTextItemTextOnly) continue;
    const size_t units = item->text.size() - start;
    const CodeMetrics metrics = MetricsOf(run.style, font, code.value);
    const double advance = metrics.advance;
    // Nothing to add: a position is never -0, which alone another zero would change.
    if (code.adjustment != 0) position += style.Shift(font, code.adjustment);
    // A code that stands for nothing still moves the text after it.
    if (units == 0) position += advance;
    // Most codes give one unit, in a font whose glyphs are drawn at the font size: a division by
    // one, twice for every code, took longer than all else here.
    const double share = units <= 1 ? advance : advance / static_cast<double>(units);
    const double spacing = glyph_scale == 1 ? metrics.spacing : metrics.spacing / glyph_scale;
    for (size_t i = 0; i < units; ++i, position += share) {
      item->positions.push_back(position);
      item->adjustments.push_back(i == 0 ? back * code.adjustment : 0);
      item->spacings.push_back(i + 1 == units ? spacing : 0);
      item->starts_glyph.push_back(i == 0);
    }
  }
  // Raw codes are asked for the glyphs that were drawn.
  const bool actual = !(flags & kTextItemRawCodes) && run.text != kOwnText;
  if (flags & kTextItemTextOnly) {
    if (actual) item->text = run.text == kNoText ? WString() : actual_texts_[run.text];
  } else if (!(flags & kTextItemMatrixOnly)) {
    item->positions.push_back(position);
    if (actual) SetActualText(run.text == kNoText ? WString() : actual_texts_[run.text], item);
  }

  CPdfMatrix matrix = run.matrix;
  if (!(flags & kTextItemNoRise)) matrix.Concat({.f = style.rise});
  if (font.IsVertical()) {
    // The baseline runs down the middle of the column, and the glyphs' boxes lie across it as
    // the font's ascent and descent say.
    const TextFontInfoRecord& info = font.Info();
    matrix.Concat({.e = -(info.ascent + info.descent) / 2000 * style.font_size});
    matrix.Concat({.a = 0, .b = -1, .c = 1, .d = 0});
  }
  if (!(flags & kTextItemNoRotation)) matrix.Multiply(rotation_);
  item->matrix = Edt_ToPlacement(matrix);
  item->vertical = font.IsVertical();
  item->moved_in_text = run.moved_in_text;
  item->font = style.font;
  item->font_size = style.font_size * glyph_scale;
  item->character_spacing = style.character_spacing;
  item->word_spacing = style.word_spacing;
  item->horizontal_scaling = style.horizontal_scaling;
  item->leading = style.leading;
  item->rise = style.rise;
  item->fill_color = style.fill_color;
  item->stroke_color = style.stroke_color;
  item->rendering_mode = style.rendering_mode;
}
