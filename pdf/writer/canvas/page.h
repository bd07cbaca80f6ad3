#pragma once

#include "pdf/writer/canvas/canvas.h"

class CPdfWriterPage final : public CPdfCanvas {
 public:
  CPdfWriterPage(CPdfWriterDocument& document, PdfwSize size);

  ErrCode SetPageBox(PdfwPageBox box, const std::optional<PdfwRect>& rect);
  // A box that is not set is the crop box, and that the whole page.
  PdfwRect GetPageBox(PdfwPageBox box) const;
  void SetRotation(int degrees) { quarter_turns_ = degrees / 90 % 4; }
  // Clockwise, from -3 to 3.
  int QuarterTurns() const { return quarter_turns_; }

  // Watermarks are kept apart from the content, and each save places them anew.
  void ClearWatermarks() { watermarks_.clear(); }
  void DrawWatermark(CPdfForm& watermark, const CPdfWriterMatrix& matrix, bool on_top);

  ErrCode Write(CPdfSerializer& serializer) override;

 private:
  struct PlacedWatermark {
    CPdfForm* form;
    CPdfWriterMatrix matrix;
    bool on_top;
  };

  ErrCode WriteContent(CPdfSerializer& serializer, int number);
  void WriteAnnotationList(CPdfSerializer& serializer) const;
  void WriteBoxes(CPdfSerializer& serializer) const;

  PdfwSize size_;
  std::map<PdfwPageBox, PdfwRect> boxes_;  // all but the media box
  int quarter_turns_ = 0;
  std::vector<PlacedWatermark> watermarks_;
};
