#pragma once

#include "pdf/writer/annotations/form_field.h"
#include "pdf/writer/signing/signature.h"

class CPdfWriterPage;

class CPdfSignatureField final : public CPdfFormField {
 public:
  CPdfSignatureField(const CPdfSignature& signature, CPdfWriterPage& page)
      : CPdfFormField(PdfFieldType::kSignature), signature_(signature), page_(page) {}

  // Draws the appearance and adds the widget to the page, which a failure leaves as it was.
  ErrCode CreateWidget();

 private:
  void WriteExtra(CPdfSerializer& serializer) const override;

  const CPdfSignature& signature_;
  CPdfWriterPage& page_;
};
