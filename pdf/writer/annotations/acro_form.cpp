#include "pdf/writer/annotations/acro_form.h"

#include "pdf/writer/output/serializer.h"

namespace {

constexpr int kSignaturesExistAppendOnly = 3;

}  // namespace

void CPdfAcroForm::NumberFields(CPdfSerializer& serializer) const {
  for (const auto& field : fields_) field->AssignNumbers(serializer);
}

ErrCode CPdfAcroForm::Write(CPdfSerializer& serializer) {
  std::vector<int> numbers;
  int signature_flags = 0;
  for (const auto& field : fields_) {
    RETURN_IF_FAILED(serializer.WriteOnce(*field));
    numbers.push_back(serializer.NumberOf(*field));
    if (field->Type() == PdfFieldType::kSignature) signature_flags = kSignaturesExistAppendOnly;
  }
  serializer.BeginObject(serializer.NumberOf(*this), PdfObjectKind::kDictionary);
  serializer.PrintLine("/SigFlags %d\n/Fields %s", signature_flags, Fmt_ReferenceArray(numbers));
  return serializer.EndObject();
}
