#pragma once

#include <string>
#include <vector>

#include "base/types.h"
#include "base/win/windows.h"

#include <wincrypt.h>

// Why a certificate file gives no certificate to sign with.
enum class PfxFault {
  kNone,
  kNotPfx,
  kWrongPassword,
  kDamaged,
  kUnknownProtection,
  kNoCertificate,  // a private key without any certificate
  kNoKey,          // certificates without a private key
  kKeyMismatch,    // no private key of the file belongs to one of its certificates
  kEcKey,
  kEdwardsKey,
  kOtherKey,  // a key that the system's provider does not take
};

// What a signature from the file does otherwise than the file alone would say.
struct PfxNote {
  enum class Kind {
    kKeyChosen,         // the file holds several keys; `subject` is the certificate signed for
    kIssuerNotCarried,  // `subject` does not verify against the certificate that issued it
  };
  Kind kind;
  WString subject;
};

// The signer's certificate of a certificate file, with its private key, and the issuers that the
// file carries for it, for as long as it lives. The file is read here, not by the system's import,
// which may write the key into the user's default key container, over a key pair of the user's:
// the key goes into a container of its own, named for this process, that no other program or run
// uses, and that goes with the store. A container that a process which ended left is removed by
// the next program's start.
class CPfxStore {
 public:
  CPfxStore() = default;
  CPfxStore(const CPfxStore&) = delete;
  CPfxStore& operator=(const CPfxStore&) = delete;
  ~CPfxStore() { Close(); }

  PfxFault Import(ByteSpan pfx, WStringView password);
  // The signer's certificate and the issuers to carry with it; null before an import.
  HCERTSTORE Get() const { return store_; }
  PCCERT_CONTEXT Signer() const { return signer_; }
  const std::vector<PfxNote>& Notes() const { return notes_; }
  void Close();

  // Removes the key containers of processes that no longer run.
  static void SweepContainers();

 private:
  PfxFault TakeKey(const std::vector<PCCERT_CONTEXT>& certificates, ByteSpan key);
  void CarryIssuers(const std::vector<PCCERT_CONTEXT>& certificates);

  HCERTSTORE store_ = nullptr;
  HCRYPTPROV provider_ = 0;
  WString container_;
  PCCERT_CONTEXT signer_ = nullptr;
  std::vector<PfxNote> notes_;
};
