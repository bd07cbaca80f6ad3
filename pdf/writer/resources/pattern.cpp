#include "pdf/writer/resources/pattern.h"

#include "pdf/writer/output/numbers.h"
#include "pdf/writer/output/serializer.h"
#include "pdf/writer/resources/image_x_object.h"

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
    : cell_{1.0 * image.GetContent().width, 1.0 * image.GetContent().height},
      is_hatch_(false),
      colored_(true) {
  resources_.Use(PdfResourceKind::kXObject, image.Name(), image);
  resources_.AddProcSets(image.ProcSet());
  content_.PrintLine("%f 0 0 %f 0 0 cm\n/%s Do", cell_.width, cell_.height, image.Name());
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
