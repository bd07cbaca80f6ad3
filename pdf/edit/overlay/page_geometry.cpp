#include "pdf/edit/overlay/page_geometry.h"

int Pdf_PageQuarterTurns(const CPdfPage& page) {
  int degrees = 0;
  page.GetRotate(&degrees);
  return (degrees / 90 % 4 + 4) % 4;
}

CPdfMatrix Pdf_PageRotationMatrix(int quarter_turns, const PdfRect& box) {
  switch (quarter_turns) {
    case 1:
      return {0, -1, 1, 0, -box.y0, box.x1};
    case 2:
      return {-1, 0, 0, -1, box.x1, box.y1};
    case 3:
      return {0, 1, -1, 0, box.y1, -box.x0};
    default:
      return {1, 0, 0, 1, -box.x0, -box.y0};
  }
}
