#pragma once

#include "pdf/writer/canvas/form.h"

class CPdfWriterPage;

// A text or picture that is drawn once and placed on many pages.
class CPdfWatermark final : public CPdfForm {
 public:
  CPdfWatermark(CPdfWriterDocument& document, std::string name, WatermarkRecord record);

  ErrCode Draw();
  // Takes effect from PDF 1.5.
  void SetOptionalContent(const CPdfWriterObject& group) { optional_content_ = &group; }

  bool IsPageSelected(size_t index, size_t page_count) const;
  // Within the crop box.
  void PlaceOn(CPdfWriterPage& page);

 private:
  void WriteExtraEntries(CPdfSerializer& serializer) const override;

  ErrCode DrawTextContent();
  ErrCode ApplyTextStyle();
  ErrCode DrawPictureContent();
  PdfwSize PictureSize(PdfwSize natural) const;
  PdfwSize RotatedExtent(PdfwSize content) const;
  CPdfWriterMatrix CenteringMatrix(PdfwSize content) const;
  PdfwRect PlacementIn(PdfwSize page) const;

  WatermarkRecord record_;
  bool fits_page_;
  const CPdfWriterObject* optional_content_ = nullptr;
};
