#include <cmath>

#include "pdf/writer/canvas/shapes.h"
#include "pdf/writer/metafile/emf_player.h"

namespace {

enum PointType : uint8_t { kCloseFigure = 1, kLineTo = 2, kBezierTo = 4, kMoveTo = 6 };

// The records of 16-bit points repeat those of 32-bit points, in the same order.
EmfType WideType(EmfType type) {
  if (type == EmfType::kPolyDraw16) return EmfType::kPolyDraw;
  if (type < EmfType::kPolyBezier16 || type > EmfType::kPolyPolygon16) return type;
  return static_cast<EmfType>(static_cast<uint32_t>(type) -
                              static_cast<uint32_t>(EmfType::kPolyBezier16) +
                              static_cast<uint32_t>(EmfType::kPolyBezier));
}

// The parameter of the ellipse where the ray from its centre through the point meets it.
double AngleOnEllipse(const PdfwRect& box, PdfwPoint point) {
  const PdfwPoint center = Geo_Center(box);
  return Geo_AngleFromCenter({}, {(point.x - center.x) / std::abs(box.Width()),
                                  (point.y - center.y) / std::abs(box.Height())});
}

}  // namespace

bool CEmfPlayer::PlayShape(const EmfRecord& record) {
  const EmfType type = WideType(record.type);
  const bool narrow = type != record.type;
  switch (type) {
    case EmfType::kPolyBezier:
    case EmfType::kPolygon:
    case EmfType::kPolyline:
    case EmfType::kPolyBezierTo:
    case EmfType::kPolylineTo:
      PlayPoly(type, record.Fields(), narrow);
      break;
    case EmfType::kPolyPolyline:
    case EmfType::kPolyPolygon:
      PlayPolyPoly(record.Fields(), narrow, type == EmfType::kPolyPolygon);
      break;
    case EmfType::kPolyDraw:
      PlayPolyDraw(record.Fields(), narrow);
      break;
    case EmfType::kEllipse:
    case EmfType::kRectangle:
    case EmfType::kRoundRect:
    case EmfType::kArc:
    case EmfType::kArcTo:
    case EmfType::kChord:
    case EmfType::kPie:
      PlayBoxShape(type, record.Fields());
      break;
    case EmfType::kAngleArc:
      PlayAngleArc(record.Fields());
      break;
    case EmfType::kLineTo:
      PlayLineTo(record.Fields());
      break;
    default:
      return false;
  }
  return true;
}

bool CEmfPlayer::PlayPathBracket(const EmfRecord& record) {
  switch (record.type) {
    case EmfType::kBeginPath:
      path_.Clear();
      path_state_ = PathState::kInBracket;
      return true;
    case EmfType::kEndPath:
      if (path_state_ == PathState::kInBracket) path_state_ = PathState::kAfterBracket;
      return true;
    case EmfType::kCloseFigure:
      path_.ClosePath();
      return true;
    case EmfType::kFillPath:
    case EmfType::kStrokeAndFillPath:
    case EmfType::kStrokePath:
      if (record.type != EmfType::kStrokePath) path_.ClosePath();
      PaintPath(record.type != EmfType::kStrokePath, record.type != EmfType::kFillPath);
      break;
    case EmfType::kSelectClipPath:
      if (!path_.HasPath()) break;
      state_.clip.CombinePath(path_, state_.fill_rule,
                              static_cast<EmfRegionMode>(record.Fields().U32()));
      break;
    case EmfType::kAbortPath:
      break;
    default:
      return false;
  }
  path_.Clear();
  path_state_ = PathState::kNone;
  return true;
}

void CEmfPlayer::PlayPoly(EmfType type, CByteReader fields, bool narrow) {
  fields.Skip(kEmfBoundsSize);
  const std::vector<PdfwPoint> points = Emf_ReadPoints(fields, fields.U32(), narrow);
  if (points.empty()) return;
  CEmfPath& path = BeginShape();
  const bool continues = type == EmfType::kPolyBezierTo || type == EmfType::kPolylineTo;
  if (continues) {
    path.ContinueFrom(state_.position);
    state_.position = points.back();
  } else {
    path.MoveTo(points.front());
  }
  const auto rest = std::span(points).subspan(continues ? 0 : 1);
  if (type == EmfType::kPolyBezier || type == EmfType::kPolyBezierTo) {
    Cnv_PolyBezier(path, rest);
  } else {
    Cnv_Polyline(path, rest, false);
  }
  EndShape(type == EmfType::kPolygon);
}

void CEmfPlayer::PlayPolyPoly(CByteReader fields, bool narrow, bool closed) {
  fields.Skip(kEmfBoundsSize);
  const uint64_t figure_count = fields.U32();
  const uint32_t point_count = fields.U32();
  CByteReader counts(fields.Take(4 * figure_count), ByteOrder::kLittle);
  const std::vector<PdfwPoint> points = Emf_ReadPoints(fields, point_count, narrow);
  if (points.empty()) return;
  CEmfPath& path = BeginShape();
  for (std::span<const PdfwPoint> rest = points; !counts.AtEnd();) {
    const size_t count = std::min<size_t>(counts.U32(), rest.size());
    if (Err_Succeeded(Cnv_Polyline(path, rest.first(count), true)) && closed) path.ClosePath();
    rest = rest.subspan(count);
  }
  EndShape(closed);
}

void CEmfPlayer::PlayPolyDraw(CByteReader fields, bool narrow) {
  fields.Skip(kEmfBoundsSize);
  const std::vector<PdfwPoint> points = Emf_ReadPoints(fields, fields.U32(), narrow);
  const ByteSpan types = fields.Take(points.size());
  if (types.empty()) return;
  CEmfPath& path = BeginShape();
  if (types[0] != kMoveTo) path.ContinueFrom(state_.position);
  for (size_t i = 0; i < points.size(); ++i) {
    const int type = types[i] & ~kCloseFigure;
    if (type == kMoveTo) path.MoveTo(points[i]);
    if (type == kLineTo) path.LineTo(points[i]);
    if (type == kBezierTo && i + 2 < points.size()) {
      path.CurveTo(points[i], points[i + 1], points[i + 2]);
      i += 2;
    }
    if (types[i] & kCloseFigure) path.ClosePath();
  }
  state_.position = points.back();
  EndShape(false);
}

void CEmfPlayer::PlayBoxShape(EmfType type, CByteReader fields) {
  const PdfwRect box = Emf_ReadRect(fields);
  const bool is_arc = type >= EmfType::kArc;
  // The size of a corner, or the ends of an arc.
  const PdfwPoint first = type >= EmfType::kRoundRect ? Emf_ReadPoint(fields) : PdfwPoint();
  const PdfwPoint second = is_arc ? Emf_ReadPoint(fields) : PdfwPoint();
  if (!fields.Ok() || (box.IsFlat() && type != EmfType::kRectangle)) return;
  CEmfPath& path = BeginShape();
  if (is_arc) {
    AddArc(type, box, first, second);
  } else if (type == EmfType::kEllipse) {
    Cnv_Ellipse(path, box);
  } else {
    Cnv_RoundRect(path, box, {first.x, first.y});
  }
  EndShape(type != EmfType::kArc && type != EmfType::kArcTo, type == EmfType::kRectangle);
}

void CEmfPlayer::AddArc(EmfType type, const PdfwRect& box, PdfwPoint start, PdfwPoint end) {
  const CPdfWriterMatrix& m = state_.mapping.ToForm();
  const bool angles_grow = (m.a * m.d > m.b * m.c) != state_.clockwise_arcs;
  const double from = AngleOnEllipse(box, start);
  double to = AngleOnEllipse(box, end);
  if (angles_grow ? to <= from : to >= from) to += angles_grow ? 360 : -360;

  if (type == EmfType::kPie) {
    Cnv_Pie(path_, box, from, to);
    return;
  }
  if (type == EmfType::kArcTo) path_.ContinueFrom(state_.position);
  Cnv_EllipticArc(path_, box, from, to, type != EmfType::kArcTo);
  if (type == EmfType::kArcTo) state_.position = path_.LastPoint();
}

// Its angles run counter-clockwise where y grows downwards.
void CEmfPlayer::PlayAngleArc(CByteReader fields) {
  const PdfwPoint center = Emf_ReadPoint(fields);
  const double radius = fields.U32();
  const double start = fields.F32();
  const double sweep = fields.F32();
  if (!fields.Ok()) return;
  BeginShape().ContinueFrom(state_.position);
  if (Err_Succeeded(Cnv_Arc(path_, center, radius, -start, -start - sweep))) {
    state_.position = path_.LastPoint();
  }
  EndShape(false);
}

// Lines that follow each other are stroked as one, so that they get joins.
void CEmfPlayer::PlayLineTo(CByteReader fields) {
  const PdfwPoint point = Emf_ReadPoint(fields);
  if (!fields.Ok()) return;
  BeginShape().ContinueFrom(state_.position);
  path_.LineTo(state_.position = point);
  if (path_state_ == PathState::kNone) path_state_ = PathState::kOpenLine;
}

CEmfPath& CEmfPlayer::BeginShape() {
  if (path_state_ == PathState::kAfterBracket) {
    path_.Clear();
    path_state_ = PathState::kNone;
  }
  path_.SetTransform(state_.mapping.ToForm());
  return path_;
}

void CEmfPlayer::EndShape(bool fill, bool mitered) {
  if (fill) path_.ClosePath();
  if (path_state_ == PathState::kInBracket) return;
  PaintPath(fill, true, mitered);
  path_.Clear();
  path_state_ = PathState::kNone;
}

void CEmfPlayer::FlushLine() {
  if (path_state_ == PathState::kOpenLine) EndShape(false);
}

void CEmfPlayer::PaintPath(bool fill, bool stroke, bool mitered) {
  if (!path_.HasPath()) return;
  if (clip_shapes_ > 0) {
    path_.Replay(clip_shape_);
    if (--clip_shapes_ > 0) return;
    clip_before_shapes_ = state_.clip;
    return state_.clip.CombinePath(clip_shape_, state_.fill_rule, EmfRegionMode::kAnd);
  }
  fill = fill && !state_.brush.is_null;
  stroke = stroke && !state_.pen.is_null;
  if (!(fill || stroke) || !BeginPainting()) return;
  if (fill) SelectBrush(state_.brush, PdfPaint::kFill);
  if (stroke) {
    state_.pen.Select(form_, state_.mapping.UnitSize().width, mitered);
    form_.SetMiterLimit(state_.miter_limit);
  }
  path_.Replay(form_);
  if (fill) {
    form_.Fill(false, stroke, state_.fill_rule);
  } else {
    form_.Stroke(false);
  }
}
