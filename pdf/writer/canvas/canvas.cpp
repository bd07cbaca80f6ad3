#include "pdf/writer/canvas/canvas.h"

#include <algorithm>
#include <utility>

#include "pdf/writer/annotations/annotation.h"
#include "pdf/writer/document/document.h"

namespace {

constexpr uint32_t kRgbMask = 0xFFFFFF;

}  // namespace

CPdfCanvas::CPdfCanvas(CPdfWriterDocument& document) : document_(document), states_(1) {
  SaveState();
}

CPdfCanvas::~CPdfCanvas() = default;

FilterList CPdfCanvas::ContentFilters() const {
  const PdfCompressionOptions& options = document_.Settings().Compression();
  return options.compress_content ? Flt_FlateList(options.ascii) : FilterList();
}

ErrCode CPdfCanvas::FinishContent() {
  LeavePathAndText();
  while (Depth() > 0) PopState();
  if (content_.Size() == 0) return kOk;
  RETURN_IF_FAILED(ReopenContent());
  FilterList filters = ContentFilters();
  if (filters.empty()) return kOk;
  RETURN_IF_FAILED(Flt_EncodeStream(content_.Data(), &encoded_, filters));
  filters_ = std::move(filters);
  content_.TakeFrom(0);
  return kOk;
}

ErrCode CPdfCanvas::ReopenContent() {
  if (filters_.empty()) return kOk;
  Bytes earlier;
  RETURN_IF_FAILED(Flt_DecodeStream(encoded_, &earlier, filters_));
  AppendBytes(&earlier, AsBytes(content_.TakeFrom(0)));
  content_.WriteText(AsText(earlier));
  encoded_.clear();
  filters_.clear();
  return kOk;
}

ErrCode CPdfCanvas::WriteContentObject(CPdfSerializer& serializer, std::string_view before,
                                       std::string_view after) {
  RETURN_IF_FAILED(FinishContent());
  serializer.WriteText(Flt_WriteFilterEntry(filters_));
  const ByteSpan data = filters_.empty() ? content_.Data() : ByteSpan(encoded_);
  if (before.empty() && after.empty()) return serializer.EndStream(data);

  Bytes whole;
  RETURN_IF_FAILED(Flt_DecodeStream(data, &whole, filters_));
  whole.insert(whole.begin(), before.begin(), before.end());
  AppendBytes(&whole, AsBytes(after));
  RETURN_IF_FAILED(Flt_EncodeStream(whole, &whole, filters_));
  return serializer.EndStream(whole);
}

void CPdfCanvas::LeavePathAndText() {
  EndPath();
  if (mode_ == Mode::kText) EndText();
}

void CPdfCanvas::SaveState() {
  LeavePathAndText();
  states_.push_back(State());
  content_.WriteLine("q");
}

ErrCode CPdfCanvas::RestoreState() {
  if (Depth() <= 1) return kErrWrtStateLevel;
  PopState();
  return kOk;
}

void CPdfCanvas::PopState() {
  LeavePathAndText();
  content_.WriteLine("Q");
  states_.pop_back();
}

void CPdfCanvas::WriteMatrix(const CPdfWriterMatrix& matrix, std::string_view operation) {
  content_.PrintLine("%f %f %f %f %f %f %s", matrix.a, matrix.b, matrix.c, matrix.d, matrix.e,
                     matrix.f, operation);
}

ErrCode CPdfCanvas::ConcatMatrix(const CPdfWriterMatrix& matrix) {
  if (matrix.a * matrix.d == matrix.b * matrix.c) return kErrWrtInvalidArgument;
  LeavePathAndText();
  WriteMatrix(matrix, "cm");
  Current().ctm.PreMultiply(matrix);
  return kOk;
}

template <typename Value>
void CPdfCanvas::Change(Value& field, Value value, std::string_view format) {
  if (std::exchange(field, value) != value) content_.PrintLine(format, value);
}

ErrCode CPdfCanvas::SetLineWidth(double width) {
  if (width < 0) return kErrWrtInvalidArgument;
  Change(Current().line_width, width, "%f w");
  return kOk;
}

void CPdfCanvas::SetLineJoin(PdfLineJoin join) { Change(Current().line_join, join, "%d j"); }

void CPdfCanvas::SetLineCap(PdfLineCap cap) { Change(Current().line_cap, cap, "%d J"); }

void CPdfCanvas::SetMiterLimit(double limit) {
  Change(Current().miter_limit, std::clamp(limit, 1.0, 10.0), "%f M");
}

ErrCode CPdfCanvas::SetFlatness(double flatness) {
  if (flatness < 0 || flatness > 100) return kErrWrtInvalidArgument;
  if (flatness != State().flatness) EndPath();
  Change(Current().flatness, flatness, "%f i");
  return kOk;
}

ErrCode CPdfCanvas::SetTextRenderMode(PdfwRenderMode mode) {
  if (mode > PdfwRenderMode::kClip) return kErrWrtInvalidArgument;
  OpenText();
  Change(Current().render_mode, mode, "%d Tr");
  return kOk;
}

void CPdfCanvas::SetDashArray(std::span<const double> lengths, double phase) {
  DashPattern dash;
  for (; lengths.size() >= 2; lengths = lengths.subspan(2)) {
    const double on = Fmt_Round3(lengths[0]);
    const double off = Fmt_Round3(lengths[1]);
    if (on > 0 && off > 0) dash.lengths.insert(dash.lengths.end(), {on, off});
  }
  if (!dash.lengths.empty()) dash.phase = Fmt_Round3(phase);
  if (dash == State().dash) return;

  EndPath();
  content_.WriteChar('[');
  for (size_t i = 0; i < dash.lengths.size(); ++i) {
    content_.Printf(i == 0 ? "%f" : " %f", dash.lengths[i]);
  }
  content_.PrintLine("] %f d", dash.phase);
  Current().dash = std::move(dash);
}

uint32_t CPdfCanvas::GetColor(PdfPaint paint) const {
  return State().colors[static_cast<size_t>(paint)].value_or(0);
}

uint32_t CPdfCanvas::SetPaintColor(PdfPaint paint, uint32_t color) {
  color &= kRgbMask;
  const auto previous = std::exchange(Current().colors[static_cast<size_t>(paint)], color);
  if (previous != color) content_.WriteLine(Fmt_ColorOperator(color, paint));
  return previous.value_or(0);
}

void CPdfCanvas::SetColor(uint32_t color) {
  SetFillColor(color);
  SetStrokeColor(color);
}

void CPdfCanvas::SetOpacity(uint8_t fill, uint8_t stroke) {
  const auto state = document_.AddExtGState(
      Str_FormatA("/ca %s /CA %s", Fmt_ColorComponent(fill), Fmt_ColorComponent(stroke)));
  resources_.Use(PdfResourceKind::kExtGState, state.name, *state.object);
  content_.PrintLine("/%s gs", state.name);
}

ErrCode CPdfCanvas::SetPatternFill(uint32_t pattern_index, PdfPaint paint, uint32_t color) {
  CPdfPattern* pattern = document_.FindPattern(pattern_index);
  if (!pattern) return kErrWrtInvalidObjectId;
  const std::string name = Str_FormatA("P%d", pattern_index);
  resources_.Use(PdfResourceKind::kPattern, name, *pattern);
  resources_.AddProcSets(pattern->ProcSets());

  const bool stroke = paint == PdfPaint::kStroke;
  if (pattern->IsColored()) {
    content_.Printf("/Pattern %s ", stroke ? "CS" : "cs");
  } else {
    const auto space = document_.PatternColorSpace(Wrt_IsGray(color));
    resources_.Use(PdfResourceKind::kColorSpace, space.name, *space.object);
    content_.Printf("/%s %s %s ", space.name, stroke ? "CS" : "cs", Fmt_ColorValues(color, true));
  }
  content_.PrintLine("/%s %s", name, stroke ? "SCN" : "scn");
  Current().colors[static_cast<size_t>(paint)].reset();
  return kOk;
}

ErrCode CPdfCanvas::FillShading(std::span<const PdfGradientVertex> vertices,
                                std::span<const uint32_t> indexes, PdfGradientMode mode) {
  auto mesh = std::make_unique<CPdfMeshShading>();
  RETURN_IF_FAILED(mesh->SetGradient(vertices, indexes, mode));
  if (mesh->IsEmpty()) return kOk;
  const auto shading = document_.AddShading(std::move(mesh));
  LeavePathAndText();
  resources_.Use(PdfResourceKind::kShading, shading.name, *shading.object);
  content_.PrintLine("/%s sh", shading.name);
  return kOk;
}

void CPdfCanvas::WriteComment(std::string_view text) { content_.PrintLine("%s %s", "%", text); }
