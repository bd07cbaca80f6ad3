#include "pdf/writer/metafile/emf_mapping.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPointsPerFrameUnit = 72.0 / 2540;
constexpr double kLongestSide = 2000;

enum class WorldChange : uint32_t { kIdentity = 1, kLeftMultiply, kRightMultiply, kSet };

PdfwPoint ReadScaled(CByteReader& fields, PdfwPoint extent) {
  const PdfwPoint across = Emf_ReadPoint(fields);
  const PdfwPoint down = Emf_ReadPoint(fields);
  if (across.y == 0 || down.y == 0) return {};
  return {extent.x * across.x / across.y, extent.y * down.x / down.y};
}

}  // namespace

PdfwSize Emf_FormSize(const EmfHeader& header) {
  const PdfwSize size{std::abs(header.frame.Width()) * kPointsPerFrameUnit,
                      std::abs(header.frame.Height()) * kPointsPerFrameUnit};
  if (std::max(size.width, size.height) <= kLongestSide) return size;
  return Geo_FitSize(size, {kLongestSide, kLongestSide});
}

CEmfMapping::CEmfMapping(const EmfHeader& header) : pixel_(header.pixel) {
  const PdfwSize form = Emf_FormSize(header);
  const PdfwRect& frame = header.frame;
  device_to_form_ = {pixel_.width, 0, 0, pixel_.height, -frame.left, -frame.bottom};
  device_to_form_.Concat({.a = form.width / frame.Width(), .d = form.height / frame.Height()});
  Update();
}

bool CEmfMapping::Play(const EmfRecord& record) {
  CByteReader fields = record.Fields();
  switch (record.type) {
    case EmfType::kSetMapMode:
      SetMode(static_cast<Mode>(fields.U32()));
      break;
    case EmfType::kSetWindowOrgEx:
      window_origin_ = Emf_ReadPoint(fields);
      break;
    case EmfType::kSetViewportOrgEx:
      viewport_origin_ = Emf_ReadPoint(fields);
      break;
    case EmfType::kSetWindowExtEx:
      SetExtent(&window_extent_, Emf_ReadPoint(fields));
      break;
    case EmfType::kSetViewportExtEx:
      SetExtent(&viewport_extent_, Emf_ReadPoint(fields));
      break;
    case EmfType::kScaleWindowExtEx:
      SetExtent(&window_extent_, ReadScaled(fields, window_extent_));
      break;
    case EmfType::kScaleViewportExtEx:
      SetExtent(&viewport_extent_, ReadScaled(fields, viewport_extent_));
      break;
    case EmfType::kSetWorldTransform:
      world_ = Emf_ReadTransform(fields);
      break;
    case EmfType::kModifyWorldTransform:
      ModifyWorld(fields);
      break;
    default:
      return false;
  }
  Update();
  return true;
}

void CEmfMapping::SetMode(Mode mode) {
  // In hundredths of a millimetre, from kLowMetric to kIsotropic.
  constexpr double kUnits[] = {10, 1, 25.4, 2.54, 2540.0 / 1440, 10};
  if (mode < Mode::kText || mode > Mode::kAnisotropic || mode == mode_) return;
  mode_ = mode;
  if (mode == Mode::kAnisotropic) return;
  window_extent_ = viewport_extent_ = {1, 1};
  if (mode == Mode::kText) return;
  const double unit = kUnits[static_cast<size_t>(mode) - static_cast<size_t>(Mode::kLowMetric)];
  viewport_extent_ = {unit / pixel_.width, -unit / pixel_.height};
}

void CEmfMapping::SetExtent(PdfwPoint* extent, PdfwPoint value) {
  if (mode_ >= Mode::kIsotropic && value.x != 0 && value.y != 0) *extent = value;
}

void CEmfMapping::ModifyWorld(CByteReader& fields) {
  const CPdfWriterMatrix matrix = Emf_ReadTransform(fields);
  switch (static_cast<WorldChange>(fields.U32())) {
    case WorldChange::kIdentity:
      world_ = {};
      break;
    case WorldChange::kLeftMultiply:
      world_.PreMultiply(matrix);
      break;
    case WorldChange::kRightMultiply:
      world_.Concat(matrix);
      break;
    case WorldChange::kSet:
      world_ = matrix;
      break;
  }
}

PdfwPoint CEmfMapping::ViewportScale() const {
  const PdfwPoint scale{viewport_extent_.x / window_extent_.x,
                        viewport_extent_.y / window_extent_.y};
  if (mode_ != Mode::kIsotropic) return scale;
  const double unit = std::min(std::abs(scale.x) * pixel_.width, std::abs(scale.y) * pixel_.height);
  return {std::copysign(unit / pixel_.width, scale.x),
          std::copysign(unit / pixel_.height, scale.y)};
}

void CEmfMapping::Update() {
  const auto [x, y] = ViewportScale();
  to_form_ = world_;
  to_form_
      .Concat({x, 0, 0, y, viewport_origin_.x - x * window_origin_.x,
               viewport_origin_.y - y * window_origin_.y})
      .Concat(device_to_form_);
}

PdfwSize CEmfMapping::UnitSize() const {
  return {std::hypot(to_form_.a, to_form_.b), std::hypot(to_form_.c, to_form_.d)};
}

double CEmfMapping::BaselineAngle(double escapement_degrees) const {
  const double direction = ViewportScale().x < 0 ? -1 : 1;
  const bool y_runs_up = to_form_.a * to_form_.d > to_form_.b * to_form_.c;
  return std::atan2(direction * to_form_.b, direction * to_form_.a) +
         Geo_Radians(y_runs_up ? -escapement_degrees : escapement_degrees);
}
