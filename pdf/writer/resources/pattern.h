#pragma once

#include "pdf/writer/geometry.h"
#include "pdf/writer/output/out_stream.h"
#include "pdf/writer/resources/resource_set.h"

class CPdfImageXObject;

// The values are those of GDI's hatched brushes.
enum class PdfHatchStyle : uint32_t {
  kHorizontal,
  kVertical,
  kFalling,
  kRising,
  kCross,
  kDiagonalCross,
};

// A tiling pattern.
class CPdfPattern final : public CPdfWriterObject {
 public:
  // With kPdfwNoColor for both colours, the hatch takes its colour where it is used.
  CPdfPattern(PdfHatchStyle style, PdfwSize cell, uint32_t line_color, uint32_t background);
  explicit CPdfPattern(CPdfImageXObject& image);

  bool IsColored() const { return colored_; }
  uint32_t ProcSets() const { return resources_.ProcSets(); }
  // Equal for equal patterns.
  std::string Identity() const;
  ErrCode Write(CPdfSerializer& serializer) override;

 private:
  void DrawHatchLines(PdfHatchStyle style);

  PdfwSize cell_;
  bool is_hatch_;
  bool colored_;
  CPdfOutStream content_;
  CPdfResourceSet resources_;
};
