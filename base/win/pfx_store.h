#pragma once

#include <string>
#include <vector>

#include "base/types.h"
#include "base/win/windows.h"

#include <wincrypt.h>

// The certificates of a certificate file, with their private keys, for as long as it lives.
// PKCS12_NO_PERSIST_KEY asks the system to keep the keys in memory alone. One that writes them into
// a key container of the user all the same has the containers that the import made deleted with the
// store, so that a key which the file locks with its password is not left readable without it.
class CPfxStore {
 public:
  CPfxStore() = default;
  CPfxStore(const CPfxStore&) = delete;
  CPfxStore& operator=(const CPfxStore&) = delete;
  ~CPfxStore() { Close(); }

  // False with the system's error left as the last error.
  bool Import(ByteSpan pfx, const wchar_t* password);
  HCERTSTORE Get() const { return store_; }
  void Close();

 private:
  HCERTSTORE store_ = nullptr;
  // The user's key containers before the import; none is deleted where they could not be read.
  std::vector<std::string> containers_before_;
  bool before_known_ = false;
};
