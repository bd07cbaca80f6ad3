#pragma once

#include "pdf/writer/canvas/form.h"

class CPdfWriterPage;

// A text or picture that is drawn once and placed on many pages.
class CPdfWatermark final : public CPdfForm {
 public:
  CPdfWatermark(CPdfWriterDocument& document, std::string name, WatermarkRecord record);

  ErrCode Draw();

  // Unless the page, which has this index, is not among those of the record.
  void PlaceOn(CPdfWriterPage& page, size_t index, size_t page_count);

 private:
  void WriteExtraEntries(CPdfSerializer& serializer) const override;

  ErrCode DrawTextContent();
  ErrCode ApplyTextStyle();
  ErrCode DrawPictureContent();
  PdfwSize PictureSize(PdfwSize natural) const;
  PdfwSize RotatedExtent(PdfwSize content) const;
  CPdfWriterMatrix CenteringMatrix(PdfwSize content) const;

  WatermarkRecord record_;
};
