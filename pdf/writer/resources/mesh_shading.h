#pragma once

#include "pdf/writer/output/writer_object.h"
#include "pdf/writer/pdfw_types.h"

struct PdfGradientVertex {
  double x = 0;
  double y = 0;
  uint32_t color = 0;
};

// The values are those of GDI's GradientFill.
enum class PdfGradientMode : uint32_t { kHorizontalRects, kVerticalRects, kTriangles };

// A gradient as a mesh of Gouraud-shaded triangles.
class CPdfMeshShading final : public CPdfWriterObject {
 public:
  // `indexes` name two corners for each rectangle, or three for each triangle. The shapes end
  // before the first that names a missing vertex.
  ErrCode SetGradient(std::span<const PdfGradientVertex> vertices,
                      std::span<const uint32_t> indexes, PdfGradientMode mode);
  bool IsEmpty() const { return encoded_.empty(); }
  ErrCode Write(CPdfSerializer& serializer) override;

 private:
  void AddRectangle(const PdfGradientVertex& first, const PdfGradientVertex& second, bool vertical);
  void AddVertex(const PdfGradientVertex& vertex, uint8_t edge_flag = 0);

  PdfwRect bounds_;
  Bytes encoded_;
};
