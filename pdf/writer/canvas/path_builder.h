#pragma once

#include "base/error.h"
#include "pdf/writer/pdfw_types.h"

// Receives the segments of a path. Lines and curves need a path that has begun.
class CPdfPathBuilder {
 public:
  virtual bool HasPath() const = 0;
  virtual void MoveTo(PdfwPoint point) = 0;
  virtual ErrCode LineTo(PdfwPoint point) = 0;
  virtual ErrCode CurveTo(PdfwPoint control1, PdfwPoint control2, PdfwPoint end) = 0;
  virtual ErrCode Rectangle(const PdfwRect& rect) = 0;
  virtual void ClosePath() = 0;

 protected:
  ~CPdfPathBuilder() = default;
};
