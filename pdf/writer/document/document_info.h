#pragma once

#include "pdf/writer/document/platform.h"
#include "pdf/writer/output/writer_object.h"

// The Info dictionary. Keys are compared without regard to case.
class CPdfDocumentInfo final : public CPdfWriterObject {
 public:
  // Takes the creation time and sets the producer.
  CPdfDocumentInfo();

  void Set(WStringView key, WStringView value);
  // Empty for a missing entry.
  WString Get(WStringView key) const;
  ErrCode Write(CPdfSerializer& serializer) override;

 private:
  struct InfoEntry {
    WString key;
    WString value;
  };

  size_t Find(WStringView key) const;

  std::vector<InfoEntry> entries_;
  PdfLocalTime created_;
};

WString Fmt_ProducerText();
// "Z" or "+02'00'".
WString Fmt_TimeZone(int bias);
WString Fmt_PdfDate(const PdfLocalTime& time);
