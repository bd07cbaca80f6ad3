#include "pdf/writer/canvas/canvas.h"

void CPdfCanvas::OpenPath() {
  if (mode_ == Mode::kText) EndText();
  mode_ = Mode::kPath;
}

void CPdfCanvas::MoveTo(PdfwPoint point) {
  if (HasPath() && just_moved_ && point == current_point_) return;
  OpenPath();
  content_.PrintLine("%f %f m", point.x, point.y);
  current_point_ = subpath_start_ = point;
  just_moved_ = true;
}

ErrCode CPdfCanvas::LineTo(PdfwPoint point) {
  if (!HasPath()) return kErrWrtNoPath;
  if (point == current_point_) return kOk;
  content_.PrintLine("%f %f l", point.x, point.y);
  current_point_ = point;
  just_moved_ = false;
  return kOk;
}

ErrCode CPdfCanvas::CurveTo(PdfwPoint control1, PdfwPoint control2, PdfwPoint end) {
  if (!HasPath()) return kErrWrtNoPath;
  content_.Printf("%f %f ", control1.x, control1.y);
  if (control2 != end) content_.Printf("%f %f ", control2.x, control2.y);
  content_.PrintLine("%f %f %s", end.x, end.y, control2 != end ? "c" : "y");
  current_point_ = end;
  just_moved_ = false;
  return kOk;
}

ErrCode CPdfCanvas::Rectangle(const PdfwRect& rect) {
  if (rect.IsFlat()) return kErrWrtInvalidArgument;
  OpenPath();
  content_.PrintLine("%f %f %f %f re", rect.left, rect.bottom, rect.Width(), rect.Height());
  current_point_ = subpath_start_ = {rect.left, rect.bottom};
  just_moved_ = false;
  return kOk;
}

// "h" without a current point is an error to a reader, so nothing is written then.
void CPdfCanvas::ClosePath() {
  if (!HasPath()) return;
  content_.WriteLine("h");
  current_point_ = subpath_start_;
  just_moved_ = false;
}

ErrCode CPdfCanvas::Paint(std::string_view operation) {
  if (!HasPath()) return kErrWrtNoPath;
  content_.WriteLine(operation);
  mode_ = Mode::kIdle;
  return kOk;
}

ErrCode CPdfCanvas::Stroke(bool close) { return Paint(close ? "s" : "S"); }

ErrCode CPdfCanvas::Fill(bool close, bool stroke, PdfwFillRule rule) {
  std::string operation = "f";
  if (stroke) operation = close ? "b" : "B";
  if (rule == PdfwFillRule::kEvenOdd) operation += '*';
  return Paint(operation);
}

ErrCode CPdfCanvas::Clip(PdfwFillRule rule) {
  return Paint(rule == PdfwFillRule::kEvenOdd ? "W* n" : "W n");
}

void CPdfCanvas::EndPath() { Paint("n"); }
