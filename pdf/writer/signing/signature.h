#pragma once

#include "pdf/writer/output/writer_object.h"
#include "pdf/writer/signing/signing_key.h"

// The signature dictionary. It is written with placeholders, which are filled once the file is
// complete.
class CPdfSignature final : public CPdfWriterObject {
 public:
  CPdfSignature(std::unique_ptr<CPdfSigningKey> key, PdfwSignatureInfo info)
      : key_(std::move(key)), info_(std::move(info)) {}

  const CPdfSigningKey& Key() const { return *key_; }
  const PdfwSignatureInfo& Info() const { return info_; }
  WString SignerName() const;
  WString DistinguishedName() const;

  ErrCode Write(CPdfSerializer& serializer) override;
  // The stream stands at the end of the file, and is left there.
  ErrCode PatchFile(CStream& file) const;

 private:
  std::unique_ptr<CPdfSigningKey> key_;
  PdfwSignatureInfo info_;
  int64_t byte_range_offset_ = 0;
  int64_t contents_start_ = 0;
  int64_t contents_end_ = 0;
};
