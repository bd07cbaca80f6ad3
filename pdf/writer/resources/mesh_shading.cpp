#include "pdf/writer/resources/mesh_shading.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "pdf/writer/output/numbers.h"
#include "pdf/writer/output/serializer.h"
#include "pdf/writer/pdfw_errors.h"

namespace {

constexpr uint32_t kMaxCoordinate = 0xFFFFFF;
// The next triangle shares the first and third vertex of the one before.
constexpr uint8_t kJoinFirstAndThird = 2;

uint32_t EncodeCoordinate(double value, double low, double high) {
  const double fraction = (value - low) / (high - low);
  return fraction >= 0 && fraction < 1 ? static_cast<uint32_t>(fraction * kMaxCoordinate)
                                       : kMaxCoordinate;
}

}  // namespace

ErrCode CPdfMeshShading::SetGradient(std::span<const PdfGradientVertex> vertices,
                                     std::span<const uint32_t> indexes, PdfGradientMode mode) {
  const size_t corners = mode == PdfGradientMode::kTriangles ? 3 : 2;
  if (vertices.size() < 2 || indexes.size() < corners || mode > PdfGradientMode::kTriangles) {
    return kErrWrtInvalidArgument;
  }
  const auto [left, right] = std::ranges::minmax(vertices, {}, &PdfGradientVertex::x);
  const auto [bottom, top] = std::ranges::minmax(vertices, {}, &PdfGradientVertex::y);
  bounds_ = {left.x, top.y, right.x, bottom.y};

  encoded_.clear();
  for (; indexes.size() >= corners; indexes = indexes.subspan(corners)) {
    if (std::ranges::max(indexes.first(corners)) >= vertices.size()) break;
    if (mode == PdfGradientMode::kTriangles) {
      for (const size_t corner : {2, 1, 0}) AddVertex(vertices[indexes[corner]]);
    } else {
      AddRectangle(vertices[indexes[0]], vertices[indexes[1]],
                   mode == PdfGradientMode::kVerticalRects);
    }
  }
  return kOk;
}

void CPdfMeshShading::AddRectangle(const PdfGradientVertex& first, const PdfGradientVertex& second,
                                   bool vertical) {
  const auto beside = [vertical](PdfGradientVertex vertex, const PdfGradientVertex& opposite) {
    (vertical ? vertex.x : vertex.y) = vertical ? opposite.x : opposite.y;
    return vertex;
  };
  AddVertex(first);
  AddVertex(beside(second, first));
  AddVertex(second);
  AddVertex(beside(first, second), kJoinFirstAndThird);
}

void CPdfMeshShading::AddVertex(const PdfGradientVertex& vertex, uint8_t edge_flag) {
  CByteWriter writer(&encoded_);
  writer.U8(edge_flag);
  writer.U24(EncodeCoordinate(vertex.x, bounds_.left, bounds_.right));
  writer.U24(EncodeCoordinate(vertex.y, bounds_.bottom, bounds_.top));
  writer.U8(Wrt_Red(vertex.color));
  writer.U8(Wrt_Green(vertex.color));
  writer.U8(Wrt_Blue(vertex.color));
}

ErrCode CPdfMeshShading::Write(CPdfSerializer& serializer) {
  serializer.BeginObject(serializer.NumberOf(*this), PdfObjectKind::kStream);
  serializer.WriteLine("/ShadingType 4\n/ColorSpace /DeviceRGB\n/BitsPerCoordinate 24");
  serializer.WriteLine("/BitsPerComponent 8\n/BitsPerFlag 8");
  serializer.PrintLine("/Decode [%f %f %f %f 0 1 0 1 0 1]", bounds_.left, bounds_.right,
                       bounds_.bottom, bounds_.top);
  return serializer.EndFlateStream(encoded_);
}
