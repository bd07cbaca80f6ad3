#pragma once

#include <array>
#include <string>

#include "base/types.h"

// The computations of PDF's standard security handler, revisions 2 to 4.

// A file or object key of 5 to 16 bytes.
struct PdfKey {
  std::array<uint8_t, 16> bytes{};
  size_t size = 0;

  ByteSpan Span() const { return {bytes.data(), size}; }
};

// The O or U entry of an Encrypt dictionary.
using PdfPasswordValue = std::array<uint8_t, 32>;

struct PdfSecurityParams {
  int revision = 3;
  size_t key_size = 16;  // Length / 8
  int32_t permissions = 0;
  ByteSpan file_id;  // the first string of the trailer's ID
  bool encrypt_metadata = true;
};

struct PdfSecurityValues {
  PdfPasswordValue o{};
  PdfPasswordValue u{};
  PdfKey file_key;
};

// What a file's permission word grants whoever opened it with the user password.
enum PdfRights : uint32_t {
  kPdfRightPrint = 0x1,
  kPdfRightChange = 0x2,  // other than by the rights below
  kPdfRightCopy = 0x4,    // text and pictures
  kPdfRightAnnotate = 0x8,
  kPdfRightFillForms = 0x10,
  kPdfRightAccessibility = 0x20,
  kPdfRightAssemble = 0x40,  // pages taken out, put in, turned; bookmarks and thumbnails
  kPdfRightPrintFine = 0x80,
  kPdfRightProtect = 0x100,  // removing or changing the protection: the owner's alone
  kPdfRightsAll = 0x1FF,
  kPdfRightsGrantable = 0xFF,  // all that the permission word can grant
};

// Revision 2 has only the four lowest bits; the others follow from them.
uint32_t Crypt_PdfUserRights(int32_t permissions, int revision);

enum class PdfPasswordKind { kNone = 0, kUser = 1, kOwner = 2 };
enum class PdfPasswordCheck { kEither = 0, kUser = 1, kOwner = 2 };

PdfKey Crypt_PdfObjectKey(const PdfKey& file_key, uint32_t object_number, uint32_t generation);
PdfKey Crypt_PdfObjectKeyAes(const PdfKey& file_key, uint32_t object_number, uint32_t generation);

// An AESV2 string or stream: the 16 bytes of `iv`, then the data padded to whole blocks with the
// count of padding bytes and encrypted in CBC mode.
Bytes Crypt_PdfAesEncrypt(const PdfKey& object_key, ByteSpan iv, ByteSpan data);

PdfKey Crypt_PdfFileKey(ByteSpan password, ByteSpan o, const PdfSecurityParams& params);
PdfPasswordValue Crypt_PdfUserValue(ByteSpan password, ByteSpan o, const PdfSecurityParams& params,
                                    PdfKey* file_key);
// O, U and the file key of a new Encrypt dictionary. Without an owner password the user password
// stands in for it; otherwise the empty password would open the file as its owner.
PdfSecurityValues Crypt_PdfOwnerValue(ByteSpan owner_password, ByteSpan user_password,
                                      const PdfSecurityParams& params);
// A password of letters and digits as long as the handler reads, from the system's cryptographic
// generator, for a file that has no owner password of its own: kept nowhere, it leaves the
// permissions binding on everyone, where the open password standing in for it would not.
std::string Crypt_MakePdfOwnerPassword();
// kEither tries the owner password first. `file_key` is meaningful only after a match.
PdfPasswordKind Crypt_PdfCheckPassword(ByteSpan password, ByteSpan o, ByteSpan u,
                                       const PdfSecurityParams& params, PdfPasswordCheck mode,
                                       PdfKey* file_key);
