#include "pdf/writer/watermark/watermark.h"

#include <cmath>

#include "pdf/writer/canvas/page.h"
#include "pdf/writer/canvas/text_spacing.h"
#include "pdf/writer/document/document.h"
#include "pdf/writer/watermark/placement.h"

namespace {

// Keeps a picture's box, at any angle, within the range of reals.
constexpr double kLongestDiagonal = 30000;

bool HasArea(PdfwSize size) { return size.width > 0 && size.height > 0; }

}  // namespace

CPdfWatermark::CPdfWatermark(CPdfWriterDocument& document, std::string name, WatermarkRecord record)
    : CPdfForm(document, kPdfwLetterSize, std::move(name)), record_(std::move(record)) {}

ErrCode CPdfWatermark::Draw() {
  if (record_.opacity != kPdfwOpaque) SetOpacity(record_.opacity, record_.opacity);
  if (record_.kind == PdfwWatermarkKind::kText && !record_.text.empty() && !record_.face.empty()) {
    return DrawTextContent();
  }
  if (record_.kind == PdfwWatermarkKind::kImage && !record_.image_path.empty()) {
    return DrawPictureContent();
  }
  return kErrWrtInvalidArgument;
}

ErrCode CPdfWatermark::DrawTextContent() {
  int font_id = kPdfwNoFont;
  RETURN_IF_FAILED(
      Document().Fonts().AddFont(record_.face, record_.weight, record_.italic, &font_id));
  const FontInfo& info = Document().Fonts().Find(font_id)->Info();
  PdfwSize unit{0, (info.ascent - info.descent) / kGlyphUnits};
  RETURN_IF_FAILED(SetFont(font_id, 1));
  RETURN_IF_FAILED(TextWidth(record_.text, &unit.width));
  if (!HasArea(unit) || record_.text_size < 0) return kErrWrtInvalidArgument;

  double size = record_.text_size;
  if (size == 0) size = Geo_FitSize(RotatedExtent(unit), Size()).width / RotatedExtent(unit).width;
  const PdfwSize content{unit.width * size, unit.height * size};
  if (!Wrt_FitsPage(record_)) SetSize(RotatedExtent(content));

  RETURN_IF_FAILED(
      SetTextState({.font_id = font_id, .font_size = size, .anchor = PdfwTextAnchor::kBottom}));
  RETURN_IF_FAILED(ApplyTextStyle());
  SetTextMatrix(CenteringMatrix(content));
  return ShowText(PdfwPoint{}, record_.text);
}

ErrCode CPdfWatermark::ApplyTextStyle() {
  using enum PdfwRenderMode;
  const PdfwRenderMode mode = record_.render_mode;
  RETURN_IF_FAILED(SetLineWidth(record_.line_width));
  RETURN_IF_FAILED(SetTextRenderMode(mode));
  if (mode == kInvisible || mode == kClip) return kOk;
  if (mode != kFill && mode != kFillClip) SetStrokeColor(record_.stroke_color);
  if (mode != kStroke) SetFillColor(record_.fill_color);
  return kOk;
}

ErrCode CPdfWatermark::DrawPictureContent() {
  uint32_t index = 0;
  PdfwSize natural;
  const ErrCode imported =
      Document().ImportPictureFile(record_.image_path, record_.image_page, &index);
  RETURN_IF_FAILED(imported);
  RETURN_IF_FAILED(Document().GetImageSize(index, &natural));
  if (!(index & kPdfwFormBit)) {
    RETURN_IF_FAILED(Document().SetImageTransparentColor(index, record_.transparent_color,
                                                         PdfClearParts::kJoinKey));
  }
  const PdfwSize content = PictureSize(natural);
  if (!HasArea(content)) return kErrWrtInvalidArgument;
  SetSize(RotatedExtent(content));
  RETURN_IF_FAILED(ConcatMatrix(CenteringMatrix(content)));
  RETURN_IF_FAILED(DrawXObject(index, {0, content.height, content.width, 0}));
  return imported;
}

PdfwSize CPdfWatermark::PictureSize(PdfwSize natural) const {
  if (!Wrt_HasAutomaticSize(record_)) {
    const PdfwSize wanted{record_.image_width, record_.image_height};
    return record_.keep_proportions ? Geo_FitSize(natural, wanted) : wanted;
  }
  while (std::hypot(natural.width, natural.height) > kLongestDiagonal) {
    natural = {natural.width / 2, natural.height / 2};
  }
  return natural;
}

PdfwSize CPdfWatermark::RotatedExtent(PdfwSize content) const {
  const PdfwRect extent = CenteringMatrix(content).Apply({0, content.height, content.width, 0});
  return {extent.Width(), extent.Height()};
}

// Turns the content about its centre, which it puts at the centre of the box.
CPdfWriterMatrix CPdfWatermark::CenteringMatrix(PdfwSize content) const {
  const double cosine = std::cos(Geo_Radians(record_.rotation));
  const double sine = std::sin(Geo_Radians(record_.rotation));
  return CPdfWriterMatrix{.e = -content.width / 2, .f = -content.height / 2}.Concat(
      {cosine, sine, -sine, cosine, Size().width / 2, Size().height / 2});
}

void CPdfWatermark::PlaceOn(CPdfWriterPage& page, size_t index, size_t page_count) {
  if (!Wrt_IsPageSelected(record_, index, page_count)) return;
  const PdfwRect crop = Geo_Normalize(page.GetPageBox(PdfwPageBox::kCrop));
  page.DrawWatermark(*this, Wrt_PlaceWatermark(record_, Size(), crop, page.QuarterTurns()),
                     record_.in_front);
}

void CPdfWatermark::WriteExtraEntries(CPdfSerializer& serializer) const {
  if (record_.opacity != kPdfwOpaque) {
    serializer.WriteLine("/Group <</S /Transparency /I true /K true>>");
  }
}
