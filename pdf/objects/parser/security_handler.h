#pragma once

#include "pdf/objects/model/dictionary.h"
#include "pdf/objects/streams/cipher.h"

// The standard security handler, revisions 2 to 4, with RC4 and AES-128.
class CPdfSecurityHandler {
 public:
  // For a file that is to be encrypted anew, with RC4 and a key of 40 or 128 bits.
  static CPdfSecurityHandler Create(int key_bits, int32_t permissions, ByteSpan file_id,
                                    std::string_view user_password,
                                    std::string_view owner_password);

  // kErrPdfAes256 or kErrPdfUnknownCryptFilter for security that no password would open here.
  ErrCode Load(const CPdfDictionary& encrypt, std::string_view file_id);
  // Takes the user or the owner password.
  ErrCode Authenticate(std::string_view password);
  // Takes the key of a handler that is known to protect the same file.
  void AdoptKey(const CPdfSecurityHandler& other) {
    file_key_ = other.file_key_;
    is_owner_ = other.is_owner_;
  }
  bool IsAuthenticated() const { return file_key_.size != 0; }
  // Whether the password given was the owner's: then every right is granted.
  bool IsOwner() const { return is_owner_; }
  // PdfRights.
  uint32_t Rights() const;

  int KeyBits() const { return key_bits_; }
  int Revision() const { return revision_; }
  int32_t Permissions() const { return permissions_; }
  const std::string& FileId() const { return file_id_; }
  // The Encrypt dictionary of a saved file.
  CPdfDictionary ToDictionary() const;

  PdfCryptMethod StringMethod() const { return string_method_; }
  // For a stream with this dictionary and no Crypt filter.
  PdfCryptMethod StreamMethod(const CPdfDictionary& stream) const;
  PdfCryptMethod MethodOfFilter(std::string_view name) const;
  PdfObjectCipher CipherFor(uint32_t number, uint32_t generation, PdfCryptMethod method) const;

 private:
  ErrCode SelectCryptFilters(const CPdfDictionary& encrypt);
  PdfSecurityParams Params() const;

  int version_ = 0;
  int revision_ = 0;
  int key_bits_ = 40;
  int32_t permissions_ = 0;
  bool encrypt_metadata_ = true;
  std::string o_, u_, file_id_;
  std::string string_filter_, stream_filter_;
  CPdfDictionary crypt_filters_;  // direct values only, so that it outlives the source document
  PdfCryptMethod string_method_ = PdfCryptMethod::kRc4;
  PdfCryptMethod stream_method_ = PdfCryptMethod::kRc4;
  PdfKey file_key_;
  bool is_owner_ = false;
};
