#pragma once

#include "pdf/writer/metafile/emf_records.h"

// The frame in points, reduced when it is very large.
PdfwSize Emf_FormSize(const EmfHeader& header);

// GDI's chain from logical units through the world transform, the window and the viewport to the
// pixels of the reference device, and on to the form. Nothing is rounded on the way.
class CEmfMapping {
 public:
  explicit CEmfMapping(const EmfHeader& header);

  // False for a record that has nothing to do with the mapping.
  bool Play(const EmfRecord& record);

  const CPdfWriterMatrix& DeviceToForm() const { return device_to_form_; }
  const CPdfWriterMatrix& ToForm() const { return to_form_; }
  // The points that one logical unit takes along each axis.
  PdfwSize UnitSize() const;
  // On the form, in radians. Flipping the viewport never turns text over.
  double BaselineAngle(double escapement_degrees) const;

 private:
  enum class Mode : uint32_t { kText = 1, kLowMetric, kTwips = 6, kIsotropic, kAnisotropic };

  void SetMode(Mode mode);
  void SetExtent(PdfwPoint* extent, PdfwPoint value);
  void ModifyWorld(CByteReader& fields);
  PdfwPoint ViewportScale() const;
  void Update();

  PdfwSize pixel_;
  CPdfWriterMatrix device_to_form_;
  CPdfWriterMatrix world_;
  Mode mode_ = Mode::kText;
  PdfwPoint window_origin_;
  PdfwPoint window_extent_{1, 1};
  PdfwPoint viewport_origin_;
  PdfwPoint viewport_extent_{1, 1};
  CPdfWriterMatrix to_form_;
};
