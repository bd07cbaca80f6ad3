#include "pdf/writer/resources/pattern.h"

#include "pdf/writer/output/numbers.h"
#include "pdf/writer/output/serializer.h"
#include "pdf/writer/resources/image_x_object.h"

namespace {

// The picture's size as it is seen: rows stored turned by a quarter run down the cell.
PdfwSize UprightCell(const CPdfImageXObject& image) {
  const CPdfImageXObject::Content& content = image.GetContent();
  const bool quarter = content.orientation >= 5 && content.orientation <= 8;
  return {1.0 * (quarter ? content.height : content.width),
          1.0 * (quarter ? content.width : content.height)};
}

}  // namespace

CPdfPattern::CPdfPattern(PdfHatchStyle style, PdfwSize cell, uint32_t line_color,
                         uint32_t background)
    : cell_(cell),
      is_hatch_(true),
      colored_(line_color < kPdfwNoColor || background < kPdfwNoColor) {
  if (background < kPdfwNoColor) {
    content_.PrintLine("%s 0 0 %f %f re f", Fmt_ColorOperator(background, PdfPaint::kFill),
                       cell.width, cell.height);
  }
  if (colored_) content_.WriteLine(Fmt_ColorOperator(line_color, PdfPaint::kStroke));
  DrawHatchLines(style);
}

CPdfPattern::CPdfPattern(CPdfImageXObject& image)
    : cell_(UprightCell(image)), is_hatch_(false), colored_(true) {
  resources_.Use(PdfResourceKind::kXObject, image.Name(), image);
  resources_.AddProcSets(image.ProcSet());
  // The tile shows the picture as a page does.
  const CPdfWriterMatrix matrix = image.Upright().Concat({.a = cell_.width, .d = cell_.height});
  content_.PrintLine("%f %f %f %f %f %f cm\n/%s Do", matrix.a, matrix.b, matrix.c, matrix.d,
                     matrix.e, matrix.f, image.Name());
}

void CPdfPattern::DrawHatchLines(PdfHatchStyle style) {
  using enum PdfHatchStyle;
  const auto [w, h] = cell_;
  const auto line = [this](double x1, double y1, double x2, double y2) {
    content_.PrintLine("%f %f m %f %f l S", x1, y1, x2, y2);
  };
  content_.WriteLine(style <= kVertical ? "1 w 1 J 1 j" : "1 w 2 J 2 j");
  if (style == kHorizontal || style == kCross) line(0, h / 2, w, h / 2);
  if (style == kVertical || style == kCross) line(w / 2, 0, w / 2, h);
  // The lines of the cells above and below reach into the corners of this one.
  if (style == kRising || style == kDiagonalCross) {
    for (const double y : {0.0, -h, h}) line(0, y, cell_.width, y + h);
  }
  if (style == kFalling || style == kDiagonalCross) {
    for (const double y : {h, 0.0, 2 * h}) line(0, y, cell_.width, y - h);
  }
}

std::string CPdfPattern::Identity() const {
  return Fmt_Real(cell_.width) + ' ' + Fmt_Real(cell_.height) + '\n' + content_.Text();
}

ErrCode CPdfPattern::Write(CPdfSerializer& serializer) {
  RETURN_IF_FAILED(resources_.WriteObjects(serializer));
  serializer.BeginObject(serializer.NumberOf(*this), PdfObjectKind::kStream);
  serializer.PrintLine("/Type /Pattern\n/PatternType 1\n/PaintType %d\n/TilingType 1",
                       colored_ ? 1 : 2);
  serializer.PrintLine("/BBox [0 0 %f %f]\n/XStep %f\n/YStep %f", cell_.width, cell_.height,
                       cell_.width, cell_.height);
  // A hatch is measured in dots of a 300 dpi printer.
  if (is_hatch_) serializer.WriteLine("/Matrix [0.24 0 0 0.24 0 0]");
  resources_.WriteEntry(serializer);
  return serializer.EndFlateStream(content_.Data());
}
