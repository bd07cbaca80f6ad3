#include "pdf/writer/signing/signature_field.h"

#include "pdf/writer/annotations/widget_annotation.h"
#include "pdf/writer/canvas/page.h"
#include "pdf/writer/document/document.h"
#include "pdf/writer/signing/signature_appearance.h"

namespace {

constexpr PdfwSize kBlankLayerSize{100, 100};

CPdfForm& AddLayer(CPdfWriterDocument& document, PdfwSize size, std::string name) {
  return *document.FindForm(
      document.AddForm(std::make_unique<CPdfForm>(document, size, std::move(name))));
}

// Viewers expect the frame "FRM" with a background "n0" and the content "n2".
ErrCode DrawLayers(CPdfForm& appearance, const CPdfSignature& signature) {
  CPdfForm& blank = AddLayer(appearance.Document(), kBlankLayerSize, "n0");
  blank.WriteComment("DSBlank");
  CPdfForm& content = AddLayer(appearance.Document(), appearance.Size(), "n2");
  RETURN_IF_FAILED(Wrt_BuildSignatureAppearance(content, signature));
  CPdfForm& frame = AddLayer(appearance.Document(), appearance.Size(), "FRM");
  RETURN_IF_FAILED(frame.DrawForm(blank, blank.Box()));
  RETURN_IF_FAILED(frame.DrawForm(content, content.Box()));
  return appearance.DrawForm(frame, frame.Box());
}

}  // namespace

ErrCode CPdfSignatureField::CreateWidget() {
  const PdfwRect rect = Geo_Normalize(signature_.Info().rect);
  CPdfForm& appearance = AddLayer(page_.Document(), {rect.Width(), rect.Height()}, {});
  if (!rect.IsFlat()) RETURN_IF_FAILED(DrawLayers(appearance, signature_));

  auto widget = std::make_unique<CPdfWidgetAnnotation>(*this);
  widget->SetRect(rect);
  widget->SetStyle({.flags = kAnnotationPrint | kAnnotationLocked});
  widget->AddAppearance(appearance, PdfAppearanceKind::kNormal);
  AddWidget(*widget);
  page_.UseAnnotation(std::move(widget));
  return kOk;
}

void CPdfSignatureField::WriteExtra(CPdfSerializer& serializer) const {
  serializer.WriteTextEntry("/T", Str_Format(W("Signature%d"), serializer.NumberOf(*this)));
  serializer.PrintLine("/V %d 0 R\n/P %d 0 R", serializer.NumberOf(signature_),
                       serializer.NumberOf(page_));
}
