#include "pdf/writer/canvas/page.h"

#include <algorithm>
#include <cmath>

#include "pdf/writer/annotations/annotation.h"
#include "pdf/writer/canvas/form.h"
#include "pdf/writer/output/serializer.h"

CPdfWriterPage::CPdfWriterPage(CPdfWriterDocument& document, PdfwSize size)
    : CPdfCanvas(document), size_{std::abs(size.width), std::abs(size.height)} {}

ErrCode CPdfWriterPage::SetPageBox(PdfwPageBox box, const std::optional<PdfwRect>& rect) {
  if (box > PdfwPageBox::kArt || (!rect && box == PdfwPageBox::kMedia)) {
    return kErrWrtInvalidArgument;
  }
  if (!rect) {
    boxes_.erase(box);
    return kOk;
  }
  const PdfwRect area = Geo_Normalize({std::max(rect->left, 0.0), std::max(rect->top, 0.0),
                                       std::max(rect->right, 0.0), std::max(rect->bottom, 0.0)});
  if (area.IsFlat()) return kErrWrtInvalidArgument;
  if (box == PdfwPageBox::kMedia) {
    size_ = {area.Width(), area.Height()};
  } else {
    boxes_[box] = {area.left, std::min(area.top, size_.height), std::min(area.right, size_.width),
                   area.bottom};
  }
  return kOk;
}

PdfwRect CPdfWriterPage::GetPageBox(PdfwPageBox box) const {
  if (box == PdfwPageBox::kMedia) return {0, size_.height, size_.width, 0};
  if (const auto found = boxes_.find(box); found != boxes_.end()) return found->second;
  return GetPageBox(box == PdfwPageBox::kCrop ? PdfwPageBox::kMedia : PdfwPageBox::kCrop);
}

void CPdfWriterPage::DrawWatermark(CPdfForm& watermark, const CPdfWriterMatrix& matrix,
                                   bool on_top) {
  watermarks_.push_back({&watermark, matrix, on_top});
}

ErrCode CPdfWriterPage::Write(CPdfSerializer& serializer) {
  const int number = serializer.NumberOf(*this);
  CPdfResourceSet resources = resources_;
  for (const PlacedWatermark& watermark : watermarks_) {
    resources.Use(PdfResourceKind::kXObject, watermark.form->Name(), *watermark.form);
  }
  RETURN_IF_FAILED(resources.WriteObjects(serializer));
  for (const auto& annotation : annotations_) {
    if (annotation->IsValid()) RETURN_IF_FAILED(serializer.WriteOnce(*annotation));
  }
  const int content_number = serializer.NewObjectNumber();
  RETURN_IF_FAILED(WriteContent(serializer, content_number));

  serializer.BeginObject(number, PdfObjectKind::kDictionary);
  serializer.WriteLine("/Type /Page");
  if (quarter_turns_ != 0) serializer.PrintLine("/Rotate %d", quarter_turns_ * 90);
  serializer.PrintLine("/Parent %d 0 R", CPdfSerializer::kPagesNumber);
  resources.WriteEntry(serializer);
  WriteAnnotationList(serializer);
  WriteBoxes(serializer);
  serializer.PrintLine("/Contents [%d 0 R]", content_number);
  return serializer.EndObject();
}

ErrCode CPdfWriterPage::WriteContent(CPdfSerializer& serializer, int number) {
  std::string below;
  std::string above;
  for (const auto& [form, m, on_top] : watermarks_) {
    CPdfOutStream out;
    out.PrintLine("q\n0 g\n0 G\n%f %f %f %f %f %f cm\n/%s Do\nQ", m.a, m.b, m.c, m.d, m.e, m.f,
                  form->Name());
    if (on_top) {
      above += out.Text();
    } else {
      below.insert(0, out.Text());
    }
  }
  serializer.BeginObject(number, PdfObjectKind::kStream);
  return WriteContentObject(serializer, below, above);
}

void CPdfWriterPage::WriteAnnotationList(CPdfSerializer& serializer) const {
  std::vector<int> numbers;
  for (const auto& annotation : annotations_) {
    if (annotation->IsValid()) numbers.push_back(serializer.NumberOf(*annotation));
  }
  if (!numbers.empty()) serializer.PrintLine("/Annots %s", Fmt_ReferenceArray(numbers));
}

void CPdfWriterPage::WriteBoxes(CPdfSerializer& serializer) const {
  constexpr std::string_view kNames[] = {"MediaBox", "CropBox", "BleedBox", "TrimBox", "ArtBox"};
  serializer.PrintLine("/MediaBox [0 0 %f %f]", size_.width, size_.height);
  for (const auto& [box, rect] : boxes_) {
    serializer.PrintLine("/%s [%f %f %f %f]", kNames[static_cast<size_t>(box)], rect.left,
                         rect.bottom, rect.right, rect.top);
  }
}
