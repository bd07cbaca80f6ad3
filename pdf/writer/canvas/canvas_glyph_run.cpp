#include <map>

#include "pdf/writer/canvas/canvas.h"
#include "pdf/writer/canvas/text_spacing.h"
#include "pdf/writer/document/document.h"

namespace {

// Thousandths of an em.
constexpr int kTolerance = 15;
constexpr int kSimilarDeviation = 5;

// The gaps that deviate from their glyph's width by the same amount.
struct GapClass {
  int deviation = 0;
  size_t count = 0;
  size_t last_gap = 0;
  double excess = 0;
};

// Each code's distance from the first origin. False when one is no number.
bool MeasureOffsets(std::span<const FontCode> codes, bool by_glyph,
                    std::span<const PdfwPoint> origins, std::vector<double>* offsets) {
  size_t unit = 0;
  for (const FontCode& code : codes) {
    offsets->push_back(std::hypot(origins[unit].x - origins[0].x, origins[unit].y - origins[0].y));
    if (!std::isfinite(offsets->back())) return false;
    unit += !by_glyph && code.character > 0xFFFF ? 2 : 1;
  }
  return true;
}

double CommonExcess(const std::map<int, GapClass>& histogram) {
  std::vector<GapClass> classes;
  for (const auto& entry : histogram) classes.push_back(entry.second);
  std::ranges::sort(classes, std::greater(),
                    [](const GapClass& gaps) { return std::pair(gaps.count, gaps.last_gap); });
  GapClass common = classes[0];
  if (classes.size() > 1 &&
      std::abs(classes[1].deviation - common.deviation) <= kSimilarDeviation) {
    common.excess += classes[1].excess;
    common.count += classes[1].count;
  }
  return common.excess / static_cast<double>(common.count);
}

// Finds the character and word spacing that explain most gaps, and keeps what they say nothing of.
void InferSpacing(std::span<const FontCode> codes, std::span<const double> offsets,
                  PdfTextSpacing* spacing) {
  const PdfTextSpacing plain{.size = spacing->size, .scale = spacing->scale};
  std::map<int, GapClass> histogram;
  GapClass spaces;
  for (size_t i = 0; i + 1 < codes.size(); ++i) {
    const double excess = offsets[i + 1] - offsets[i] - plain.Advance(codes[i]);
    const int deviation = plain.Adjustment(-excess);
    GapClass& gaps = histogram[deviation];
    gaps = {deviation, gaps.count + 1, i, gaps.excess + excess};
    if (codes[i].IsSpace()) spaces = {0, spaces.count + 1, i, spaces.excess + excess};
  }
  if (histogram.empty()) return;
  const double char_spacing = CommonExcess(histogram) / plain.scale;
  spacing->char_spacing = Fmt_Round3(char_spacing);
  if (spaces.count == 0) return;
  spacing->word_spacing =
      Fmt_Round3(spaces.excess / plain.scale / static_cast<double>(spaces.count) - char_spacing);
}

}  // namespace

void CPdfCanvas::SimulateStyle(double size, uint32_t glyph_run_flags) {
  const bool bold = glyph_run_flags & kGlyphRunBold;
  if (!(glyph_run_flags & kGlyphRunKeepRenderMode)) {
    SetTextRenderMode(bold ? PdfwRenderMode::kFillStroke : PdfwRenderMode::kFill);
  }
  if (!bold) return;
  SetLineWidth(size * State().text_state.bold_width / 100);
  SetLineJoin(PdfLineJoin::kRound);
  SetLineCap(PdfLineCap::kRound);
}

// Returns where the run ends.
double CPdfCanvas::ShowPlacedRun(CPdfFont& font, double size, std::span<const FontCode> run,
                                 std::span<const double> offsets) {
  const auto spacing = PdfTextSpacing::Of(State(), size);
  double position = offsets.front();
  BeginRun(font, run, size, {position, 0});
  std::vector<int> adjustments(run.size());
  for (size_t i = 0; i < run.size(); ++i) {
    const int adjustment = spacing.Adjustment(position - offsets[i]);
    if (std::abs(adjustment) > kTolerance && !run[i].IsSpace()) {
      adjustments[i] = adjustment;
      position = offsets[i];
    }
    position += spacing.ReaderAdvance(run[i]);
  }
  WriteRun(run, adjustments);
  return text_.pen.x = position;
}

ErrCode CPdfCanvas::ShowTextRun(WStringView glyphs, const CPdfWriterMatrix& matrix,
                                uint32_t resolution, std::span<const PdfwPoint> origins,
                                uint32_t glyph_run_flags) {
  CPdfFont* font = CurrentFont();
  if (!font) return kErrWrtInvalidFontId;
  if (origins.size() < glyphs.size() || resolution == 0) return kErrWrtInvalidArgument;
  const bool by_glyph = glyph_run_flags & kGlyphRunIndices;
  std::vector<FontCode> codes = Font_EncodeText(font->Program(), glyphs, by_glyph);
  while (!codes.empty() && codes.back().IsSpace()) codes.pop_back();

  const double height = std::hypot(matrix.c, matrix.d);
  const double size = Fmt_Round3(font->Info().units_per_em * height * 72 / resolution);
  const double percent = Fmt_Round3(std::hypot(matrix.a, matrix.b) * 100 / height);
  std::vector<double> offsets;
  if (codes.empty() || !std::isnormal(size * percent) ||
      !MeasureOffsets(codes, by_glyph, origins, &offsets)) {
    return kOk;
  }

  PdfTextSpacing spacing{size, State().char_spacing, State().word_spacing, percent / 100};
  InferSpacing(codes, offsets, &spacing);
  SetCharSpacing(spacing.char_spacing);
  SetWordSpacing(spacing.word_spacing);
  RETURN_IF_FAILED(SetHorizontalScaling(percent));
  SimulateStyle(size, glyph_run_flags);

  const double cosine = matrix.d / height;
  const double sine = matrix.c / height;
  CPdfWriterMatrix placement{cosine, sine, -sine, cosine, origins[0].x, origins[0].y};
  if (glyph_run_flags & kGlyphRunItalic) {
    placement.PreMultiply({.c = std::tan(Geo_Radians(-State().text_state.italic_angle))});
  }
  SetTextMatrix(placement);

  double end = 0;
  for (const std::span<const FontCode> run : Font_SplitRuns(codes)) {
    end = ShowPlacedRun(*font, size, run, std::span(offsets).subspan(run.data() - codes.data()));
  }
  offsets.push_back(end);
  if (document_.Settings().DetectsLinks()) DetectLinks(*font, size, codes, {}, offsets);
  return kOk;
}
