#include "pdf/objects/parser/security_handler.h"

#include <algorithm>

#include "base/checked_math.h"

namespace {

constexpr int kShortKeyBits = 40;
constexpr int kLongKeyBits = 128;
constexpr int kCryptFilterVersion = 4;
constexpr int kLatestRevision = 4;
// AES with 256-bit keys: version 5, with revision 5 or 6.
constexpr int kAes256Version = 5;
constexpr int kAes256Revisions[] = {5, 6};
constexpr std::string_view kIdentity = "Identity";

int GetInt(const CPdfDictionary& dictionary, std::string_view key) {
  return ClampCast<int>(dictionary.Get(key).AsInteger().value_or(0));
}

CPdfDictionary CopyPlainEntries(const CPdfDictionary& dictionary) {
  CPdfDictionary copy;
  for (const auto& [key, value] : dictionary) {
    if (value.Direct().Kind() < PdfObjectKind::kArray) copy.Set(key, value.Direct());
  }
  return copy;
}

}  // namespace

CPdfSecurityHandler CPdfSecurityHandler::Create(int key_bits, int32_t permissions, ByteSpan file_id,
                                                std::string_view user_password,
                                                std::string_view owner_password) {
  const bool is_long = key_bits == kLongKeyBits;
  CPdfSecurityHandler handler;
  handler.version_ = is_long ? 2 : 1;
  handler.revision_ = is_long ? 3 : 2;
  handler.key_bits_ = is_long ? kLongKeyBits : kShortKeyBits;
  handler.permissions_ = permissions;
  handler.file_id_ = AsText(file_id);
  // The standard takes the open password for a missing owner password, which would then open the
  // file with every right that it withholds.
  const std::string owner =
      owner_password.empty() ? Crypt_MakePdfOwnerPassword() : std::string(owner_password);
  const PdfSecurityValues values =
      Crypt_PdfOwnerValue(AsBytes(owner), AsBytes(user_password), handler.Params());
  handler.o_ = AsText(values.o);
  handler.u_ = AsText(values.u);
  handler.file_key_ = values.file_key;
  handler.is_owner_ = true;
  return handler;
}

ErrCode CPdfSecurityHandler::Load(const CPdfDictionary& encrypt, std::string_view file_id) {
  version_ = GetInt(encrypt, "V");
  revision_ = GetInt(encrypt, "R");
  key_bits_ = version_ == kCryptFilterVersion ? kLongKeyBits : GetInt(encrypt, "Length");
  if (key_bits_ == 0 || version_ == 1) key_bits_ = kShortKeyBits;
  const bool is_standard = encrypt.Get("Filter").AsName().value_or("Standard") == "Standard";
  if (is_standard &&
      (version_ == kAes256Version ||
       std::ranges::find(kAes256Revisions, revision_) != std::end(kAes256Revisions))) {
    return kErrPdfAes256;
  }
  if (!is_standard || version_ > kCryptFilterVersion || revision_ > kLatestRevision ||
      key_bits_ < kShortKeyBits || key_bits_ > kLongKeyBits) {
    return kErrPdfUnknownCryptFilter;
  }

  const CPdfString* o = encrypt.Get("O").AsString();
  const CPdfString* u = encrypt.Get("U").AsString();
  if (!o || !u || revision_ < 2) return kErrPdfBadEncryptDictionary;
  o_ = o->Data();
  u_ = u->Data();
  file_id_ = file_id;
  // Some programs write P as an unsigned number.
  permissions_ = static_cast<int32_t>(encrypt.Get("P").AsInteger().value_or(0));
  return version_ == kCryptFilterVersion ? SelectCryptFilters(encrypt) : kOk;
}

ErrCode CPdfSecurityHandler::SelectCryptFilters(const CPdfDictionary& encrypt) {
  encrypt_metadata_ = encrypt.Get("EncryptMetadata").AsBoolean() != false;
  if (const CPdfDictionary* filters = encrypt.Get("CF").AsDictionary()) {
    for (const auto& [name, filter] : *filters) {
      if (filter.AsDictionary()) crypt_filters_.Set(name, CopyPlainEntries(*filter.AsDictionary()));
    }
  }
  string_filter_ = encrypt.Get("StrF").AsName().value_or(kIdentity);
  stream_filter_ = encrypt.Get("StmF").AsName().value_or(kIdentity);
  string_method_ = MethodOfFilter(string_filter_);
  stream_method_ = MethodOfFilter(stream_filter_);
  const bool is_known =
      string_method_ != PdfCryptMethod::kUnknown && stream_method_ != PdfCryptMethod::kUnknown;
  return is_known ? kOk : kErrPdfUnknownCryptFilter;
}

ErrCode CPdfSecurityHandler::Authenticate(std::string_view password) {
  PdfKey key;
  const PdfPasswordKind kind = Crypt_PdfCheckPassword(AsBytes(password), AsBytes(o_), AsBytes(u_),
                                                      Params(), PdfPasswordCheck::kEither, &key);
  if (kind == PdfPasswordKind::kNone) return kErrPdfWrongPassword;
  file_key_ = key;
  is_owner_ = kind == PdfPasswordKind::kOwner;
  return kOk;
}

uint32_t CPdfSecurityHandler::Rights() const {
  return is_owner_ ? kPdfRightsAll : Crypt_PdfUserRights(permissions_, revision_);
}

CPdfDictionary CPdfSecurityHandler::ToDictionary() const {
  CPdfDictionary encrypt = {
      {"Filter", CPdfObject::Name("Standard")},
      {"V", CPdfObject::Integer(version_)},
      {"R", CPdfObject::Integer(revision_)},
      {"P", CPdfObject::Integer(permissions_)},
      {"Length", CPdfObject::Integer(key_bits_)},
      {"O", CPdfString(o_)},
      {"U", CPdfString(u_)},
  };
  if (version_ == kCryptFilterVersion) {
    encrypt.Set("CF", crypt_filters_);
    encrypt.Set("StrF", CPdfObject::Name(string_filter_));
    encrypt.Set("StmF", CPdfObject::Name(stream_filter_));
  }
  if (!encrypt_metadata_) encrypt.Set("EncryptMetadata", CPdfObject::Boolean(false));
  return encrypt;
}

PdfCryptMethod CPdfSecurityHandler::StreamMethod(const CPdfDictionary& stream) const {
  const bool is_clear = !encrypt_metadata_ && stream.Get("Type").AsName() == "Metadata";
  return is_clear ? PdfCryptMethod::kNone : stream_method_;
}

PdfCryptMethod CPdfSecurityHandler::MethodOfFilter(std::string_view name) const {
  if (name == kIdentity) return PdfCryptMethod::kNone;
  const CPdfDictionary* filter = crypt_filters_.Get(name).AsDictionary();
  if (!filter) return PdfCryptMethod::kUnknown;
  const std::string_view method = filter->Get("CFM").AsName().value_or("");
  if (method.empty() || method == "None") return PdfCryptMethod::kNone;
  if (method == "V2") return PdfCryptMethod::kRc4;
  return method == "AESV2" ? PdfCryptMethod::kAes : PdfCryptMethod::kUnknown;
}

PdfObjectCipher CPdfSecurityHandler::CipherFor(uint32_t number, uint32_t generation,
                                               PdfCryptMethod method) const {
  const auto derive = method == PdfCryptMethod::kAes ? Crypt_PdfObjectKeyAes : Crypt_PdfObjectKey;
  return {method, derive(file_key_, number, generation)};
}

PdfSecurityParams CPdfSecurityHandler::Params() const {
  return {revision_, static_cast<size_t>(key_bits_ / 8), permissions_, AsBytes(file_id_),
          encrypt_metadata_};
}
