#include "pdf/writer/annotations/widget_annotation.h"

#include "pdf/writer/annotations/form_field.h"
#include "pdf/writer/output/numbers.h"
#include "pdf/writer/output/serializer.h"

std::unique_ptr<CPdfAnnotation> CPdfWidgetAnnotation::Clone() const {
  return std::make_unique<CPdfWidgetAnnotation>(*this);
}

ErrCode CPdfWidgetAnnotation::Write(CPdfSerializer& serializer) {
  RETURN_IF_FAILED(WriteCommon(serializer, "Widget", kAnnotationPrint));
  WriteCharacteristics(serializer);
  if (!look_.state_name.empty()) serializer.PrintLine("/AS /%s", Pdf_EscapeName(look_.state_name));
  serializer.PrintLine("/H /%c", "NIOP"[static_cast<size_t>(look_.highlight)]);
  WriteBorderStyle(serializer);
  if (field_.HasSeparateWidgets()) {
    serializer.PrintLine("/Parent %d 0 R", serializer.NumberOf(field_));
  } else {
    field_.WriteEntries(serializer);
  }
  return serializer.EndObject();
}

void CPdfWidgetAnnotation::WriteCharacteristics(CPdfSerializer& serializer) const {
  CPdfOutStream entries;
  if (look_.rotation > 0) entries.PrintLine("/R %d", look_.rotation);
  if (look_.border_color != Look::kNoBorder) {
    entries.PrintLine("/BC [%s]", Fmt_ColorValues(look_.border_color, true));
  }
  if (look_.background_color != Look::kNoBackground) {
    entries.PrintLine("/BG [%s]", Fmt_ColorValues(look_.background_color, true));
  }
  if (entries.Size() != 0) serializer.PrintLine("/MK <<\n%s>>", entries.Text());
}
