#include "pdf/writer/annotations/link_annotation.h"
#include "pdf/writer/canvas/form.h"
#include "pdf/writer/document/document.h"

void CPdfCanvas::PlaceXObject(const std::string& name, CPdfWriterObject& object,
                              const CPdfWriterMatrix& matrix) {
  resources_.Use(PdfResourceKind::kXObject, name, object);
  SaveState();
  WriteMatrix(matrix, "cm");
  content_.PrintLine("/%s Do", name);
  PopState();
}

ErrCode CPdfCanvas::DrawXObject(uint32_t index, const PdfwRect& rect) {
  if (rect.IsFlat()) return kErrWrtInvalidArgument;
  if (index & kPdfwFormBit) {
    CPdfForm* form = document_.FindForm(index);
    return form ? DrawForm(*form, rect) : kErrWrtInvalidArgument;
  }
  RETURN_IF_FAILED(document_.PrepareImage(index));
  CPdfImageXObject& image = *document_.FindImage(index)->XObject();
  resources_.AddProcSets(image.ProcSet());
  PlaceXObject(image.Name(), image, image.Upright().Concat(Geo_MapOnto({1, 1}, rect)));
  return kOk;
}

ErrCode CPdfCanvas::DrawForm(CPdfForm& form, const PdfwRect& rect) {
  const PdfwSize size = form.Size();
  if (rect.IsFlat() || size.width == 0 || size.height == 0 || form.Name().empty() ||
      &form == this) {
    return kErrWrtInvalidArgument;
  }
  const CPdfWriterMatrix matrix = Geo_MapOnto(size, rect);
  const CPdfWriterMatrix to_page = CPdfWriterMatrix(matrix).Concat(State().ctm);
  const CPdfCanvas& drawing = form;
  for (const auto& annotation : drawing.annotations_) {
    std::unique_ptr<CPdfAnnotation> copy = annotation->Clone();
    copy->SetRect(to_page.Apply(annotation->Rect()));
    UseAnnotation(std::move(copy));
  }
  resources_.AddProcSets(drawing.resources_.ProcSets());
  PlaceXObject(form.Name(), form, matrix);
  return kOk;
}

ErrCode CPdfCanvas::AddLinkAnnotation(const PdfwRect& rect, std::string_view uri) {
  auto link = std::make_unique<CPdfLinkAnnotation>(document_);
  RETURN_IF_FAILED(link->SetUriTarget(rect, uri));
  UseAnnotation(std::move(link));
  return kOk;
}

void CPdfCanvas::UseAnnotation(std::unique_ptr<CPdfAnnotation> annotation) {
  annotations_.push_back(std::move(annotation));
}
