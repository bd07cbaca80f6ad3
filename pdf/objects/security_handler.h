#pragma once

#include "base/crypto/pdf_security.h"
#include "pdf/objects/model.h"

enum class PdfCryptMethod { kUnknown = 0, kNone = 1, kRc4 = 2, kAes = 3 };

// The results of CPdfSecurityHandler::Authenticate.
inline constexpr ErrCode kObjUserPassword = 1;
inline constexpr ErrCode kObjOwnerPassword = 2;

// The standard security handler, revisions 2 to 4. To encrypt a save anew, fill in the values and
// call SetPasswords; to keep a file's security, copy its handler.
class CPdfSecurityHandler {
 public:
  ErrCode ReadDictionary(const CPdfDictionary& encrypt);
  CPdfDictionary MakeDictionary() const;

  // kErrObjCryptFilter for what is not supported, kErrObjWrongPassword when values are missing.
  ErrCode CheckComplete() const;
  ErrCode Authenticate(std::string_view password);
  bool IsAuthenticated() const { return authenticated; }
  // Computes O, U and the file key from the other values, and selects the methods.
  ErrCode SetPasswords(std::string_view owner_password, std::string_view user_password);
  // Sets the two methods from V, StrF, StmF and CF.
  ErrCode SelectCryptFilters();
  PdfCryptMethod MethodOfFilter(std::string_view name) const;
  // The method for a stream with this dictionary: metadata may be exempt.
  PdfCryptMethod MethodOfStream(const CPdfDictionary& dictionary) const;
  void CopyTo(CPdfSecurityHandler* target) const { *target = *this; }
  void ClearKeys();

  // Selects the key for the calls below.
  ErrCode SetObject(uint32_t number, uint32_t generation, PdfCryptMethod method);
  const PdfKey& ObjectKey() const { return object_key_; }
  // These replace `output`, and use the method of SetObject.
  ErrCode DecryptString(ByteSpan input, Bytes* output) const;
  ErrCode EncryptString(ByteSpan input, Bytes* output) const;
  ErrCode EncryptStream(ByteSpan input, Bytes* output) const {
    return EncryptString(input, output);
  }
  int64_t EncryptedLength(int64_t plain_length) const;

  std::string filter = "Standard";
  std::string sub_filter;
  int32_t v = 0;
  int32_t length = 40;  // of the key, in bits
  int32_t r = -1;
  int32_t p = 0;
  std::string o;
  std::string u;
  std::string stm_f;
  std::string str_f;
  CPdfDictionary cf;  // holds no references
  bool encrypt_metadata = true;
  std::string file_id;

  PdfKey file_key;
  bool authenticated = false;
  PdfCryptMethod string_method = PdfCryptMethod::kRc4;
  PdfCryptMethod stream_method = PdfCryptMethod::kRc4;

 private:
  ErrCode CheckSupported() const;
  PdfSecurityParams Params() const;

  PdfKey object_key_;
  PdfCryptMethod object_method_ = PdfCryptMethod::kUnknown;
};

// Replaces `output`. AES data that is not empty needs its vector and one block.
ErrCode Pdf_DecryptStreamData(PdfCryptMethod method, const PdfKey& key, ByteSpan input,
                              Bytes* output);
