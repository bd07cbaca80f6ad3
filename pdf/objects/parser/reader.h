#pragma once

#include <unordered_map>

#include "pdf/objects/model/document.h"
#include "pdf/objects/parser/body_parser.h"
#include "pdf/objects/parser/security_handler.h"
#include "pdf/objects/streams/filter_record.h"

// Opens a document's file, and parses its objects when they are first needed.
class CPdfReader {
 public:
  CPdfReader(CPdfDocument* document, CStream* input)
      : document_(document), input_(input), parser_(input) {}

  // kErrPdfPasswordRequired when the empty password does not open the file; call it again after
  // SetPassword. kPdfReadRestricted when it was opened without the owner password.
  ErrCode Read();
  ErrCode SetPassword(std::string_view password);
  CPdfSecurityHandler* SecurityHandler() { return security_ ? &*security_ : nullptr; }

  // For CPdfIndirectObject::Load.
  ErrCode LoadObject(CPdfIndirectObject* object);

 private:
  ErrCode ReadTable();
  ErrCode ReadEncrypt();
  ErrCode LoadFromFile(CPdfIndirectObject* object);
  ErrCode ReadStreamDictionary(const PdfObjectLocation& location, PdfObjectBody* body,
                               std::unique_ptr<CPdfStream>* stream);
  ErrCode CryptMethodOf(const CPdfDictionary& dictionary, const PdfCryptEntry& crypt,
                        PdfCryptMethod* method) const;
  ErrCode LoadObjectStream(int64_t number);

  CPdfDocument* document_;
  CStream* input_;
  CPdfBodyParser parser_;
  std::optional<CPdfSecurityHandler> security_;
  std::unordered_map<int64_t, ErrCode> damaged_object_streams_;
  int load_depth_ = 0;
};
