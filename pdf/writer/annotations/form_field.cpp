#include "pdf/writer/annotations/form_field.h"

#include "pdf/writer/annotations/widget_annotation.h"
#include "pdf/writer/output/serializer.h"

namespace {

constexpr uint32_t kReadOnlyFlag = 1;
constexpr uint32_t kRequiredFlag = 2;

}  // namespace

void CPdfFormField::AssignNumbers(CPdfSerializer& serializer) const {
  const int number = serializer.NumberOf(*this);
  if (!HasSeparateWidgets()) serializer.ShareNumber(*widgets_.front(), number);
}

void CPdfFormField::WriteEntries(CPdfSerializer& serializer) const {
  constexpr std::string_view kTypeNames[] = {"Btn", "Tx", "Ch", "Sig"};
  const Properties& own = properties_;
  serializer.PrintLine("/FT /%s", kTypeNames[static_cast<size_t>(type_)]);
  if (own.parent) serializer.PrintLine("/Parent %d 0 R", serializer.NumberOf(*own.parent));
  serializer.WriteTextEntry("/T", own.name);
  const uint32_t flags =
      own.flags | (own.read_only ? kReadOnlyFlag : 0) | (own.required ? kRequiredFlag : 0);
  if (flags != 0) serializer.PrintLine("/Ff %d", flags);
  if (!own.value.empty()) serializer.PrintLine("/V /%s", Pdf_EscapeName(own.value));
  if (!own.default_value.empty())
    serializer.PrintLine("/DV /%s", Pdf_EscapeName(own.default_value));
  serializer.WriteTextEntry("/TU", own.tooltip);
  WriteExtra(serializer);
}

ErrCode CPdfFormField::Write(CPdfSerializer& serializer) {
  std::vector<int> kids;
  for (CPdfWidgetAnnotation* widget : widgets_) {
    RETURN_IF_FAILED(serializer.WriteOnce(*widget));
    kids.push_back(serializer.NumberOf(*widget));
  }
  if (!HasSeparateWidgets()) return kOk;
  serializer.BeginObject(serializer.NumberOf(*this), PdfObjectKind::kDictionary);
  WriteEntries(serializer);
  if (!kids.empty()) serializer.PrintLine("/Kids %s", Fmt_ReferenceArray(kids));
  return serializer.EndObject();
}
