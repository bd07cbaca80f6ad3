#include "pdf/writer/canvas/text_spacing.h"
#include "pdf/writer/document/document.h"
#include "pdf/writer/metafile/emf_player.h"

namespace {

enum TextAlign : uint32_t {
  kUpdatesPosition = 0x01,
  kAlignRight = 0x02,
  kAlignCenter = 0x06,
  kHorizontalMask = 0x06,
  kAlignTop = 0x00,
  kAlignBottom = 0x08,
  kVerticalMask = 0x18,
};

constexpr uint32_t kRunResolution = 9600;
constexpr int kLeastBoldWeight = 600;

// In logical units.
double EmHeight(const CEmfFont& font, const FontInfo& info) {
  if (font.height < 0 || info.ascent <= info.descent) return std::abs(1.0 * font.height);
  return font.height * kGlyphUnits / (info.ascent - info.descent);
}

// Where each character starts on the baseline, and where the last one ends.
std::vector<double> MeasureOffsets(const EmfText& text, const CFontProgram& program, double size,
                                   double unit) {
  std::vector<double> offsets{0};
  for (size_t i = 0; i < text.characters.size(); ++i) {
    const WChar value = text.characters[i];
    double advance = 0;
    if (!text.advances.empty()) {
      advance = text.advances[i] * unit;
    } else {
      advance = PdfTextSpacing{.size = size}.Advance(text.options & kEmfTextGlyphIndices
                                                         ? Font_EncodeGlyph(program, value)
                                                         : Font_EncodeCharacter(program, value));
    }
    offsets.push_back(offsets.back() + advance);
  }
  return offsets;
}

PdfwPoint AlignmentShift(uint32_t align, const FontInfo& info, double size, double length) {
  PdfwPoint shift;
  if ((align & kHorizontalMask) == kAlignRight) shift.x = -length;
  if ((align & kHorizontalMask) == kAlignCenter) shift.x = -length / 2;
  if ((align & kVerticalMask) == kAlignTop) shift.y = -info.ascent * size / kGlyphUnits;
  if ((align & kVerticalMask) == kAlignBottom) shift.y = -info.descent * size / kGlyphUnits;
  return shift;
}

// Fills the band between two heights along the baseline.
void FillBand(CPdfCanvas& canvas, const CPdfWriterMatrix& baseline, double length, double low,
              double high, uint32_t color) {
  CEmfPath band;
  band.SetTransform(baseline);
  band.Rectangle({0, high, length, low});
  canvas.SetFillColor(color);
  band.Replay(canvas);
  canvas.Fill(false, false, PdfwFillRule::kNonZero);
}

}  // namespace

bool CEmfPlayer::PlayText(const EmfRecord& record) {
  std::optional<EmfText> text = Emf_ReadText(record, state_.font.character_set);
  if (!text) return false;
  // Pieces of one line are joined, so that words and addresses stay whole.
  const bool joins =
      !(state_.text_align & (kUpdatesPosition | kHorizontalMask)) && state_.font.escapement == 0;
  for (; joins && !pending_.empty(); pending_ = pending_.subspan(1)) {
    const std::optional<EmfText> next = Emf_ReadText(pending_.front(), state_.font.character_set);
    if (!next || !text->Append(*next)) break;
  }
  if (!BeginPainting()) return true;

  const CEmfPath rect = RectanglePath(text->rect);
  if (text->options & kEmfTextOpaque && rect.HasPath()) {
    form_.SetFillColor(state_.background_color);
    rect.Replay(form_);
    form_.Fill(false, false, PdfwFillRule::kNonZero);
  }
  if (text->characters.empty()) return true;
  const bool clips = text->options & kEmfTextClipped && rect.HasPath();
  if (clips) {
    form_.SaveState();
    rect.Replay(form_);
    form_.Clip(PdfwFillRule::kNonZero);
  }
  DrawRun(*text);
  if (clips) form_.RestoreState();
  return true;
}

void CEmfPlayer::DrawRun(const EmfText& text) {
  const CEmfFont& style = state_.font;
  const CPdfFont* font = form_.Document().Fonts().Find(style.AddTo(form_.Document()));
  if (!font) return;
  const FontInfo& info = font->Info();
  const PdfwSize unit = state_.mapping.UnitSize();
  const double size = EmHeight(style, info) * unit.height;
  const std::vector<double> offsets = MeasureOffsets(text, font->Program(), size, unit.width);
  const double length = offsets.back();

  const bool updates = state_.text_align & kUpdatesPosition;
  const PdfwPoint origin =
      state_.mapping.ToForm().Apply(updates ? state_.position : text.reference);
  const double angle = state_.mapping.BaselineAngle(style.escapement / 10.0);
  const PdfwPoint shift = AlignmentShift(state_.text_align, info, size, length);
  CPdfWriterMatrix baseline{.e = shift.x, .f = shift.y};
  baseline.Concat(
      {std::cos(angle), std::sin(angle), -std::sin(angle), std::cos(angle), origin.x, origin.y});
  if (updates && unit.width > 0) {
    const double turn = Geo_Radians(style.escapement / 10.0);
    state_.position.x += length / unit.width * std::cos(turn);
    state_.position.y -= length / unit.width * std::sin(turn);
  }

  if (state_.opaque_background && !(text.options & kEmfTextOpaque)) {
    FillBand(form_, baseline, length, info.descent * size / kGlyphUnits,
             info.ascent * size / kGlyphUnits, state_.background_color);
  }
  form_.SetFont(font->Id(), size);
  ShowRun(text, info, size, baseline, offsets);
  const auto rule = [&](int position, int thickness) {
    const double scale = size / info.units_per_em;
    FillBand(form_, baseline, length, (position - thickness / 2.0) * scale,
             (position + thickness / 2.0) * scale, state_.text_color);
  };
  if (style.underline) rule(info.underline_position, info.underline_thickness);
  if (style.strike_out) rule(info.strike_out_position, info.strike_out_size);
}

void CEmfPlayer::ShowRun(const EmfText& text, const FontInfo& info, double size,
                         const CPdfWriterMatrix& baseline, std::span<const double> offsets) {
  const CEmfFont& style = state_.font;
  uint32_t flags = 0;
  if (text.options & kEmfTextGlyphIndices) flags |= kGlyphRunIndices;
  if (style.italic && info.italic_angle == 0) flags |= kGlyphRunItalic;
  if (style.weight >= kLeastBoldWeight && info.weight < kLeastBoldWeight) {
    flags |= kGlyphRunBold;
    form_.SetDash(0, 0, 0);
    form_.SetStrokeColor(state_.text_color);
  }
  form_.SetFillColor(state_.text_color);

  const double natural_width = info.average_width * size / kGlyphUnits;
  const double wanted_width = std::abs(1.0 * style.width) * state_.mapping.UnitSize().width;
  const double stretch = natural_width > 0 && wanted_width > 0 ? wanted_width / natural_width : 1;
  const double scale = size * kRunResolution / (info.units_per_em * 72.0);
  std::vector<PdfwPoint> origins;
  for (const double offset : offsets) origins.push_back(baseline.Apply(PdfwPoint{offset, 0}));
  form_.ShowTextRun(text.characters,
                    {scale * stretch * baseline.a, scale * stretch * baseline.b, scale * baseline.b,
                     scale * baseline.a},
                    kRunResolution, origins, flags);
}
