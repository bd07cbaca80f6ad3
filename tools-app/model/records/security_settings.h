#pragma once

#include <optional>
#include <string>

#include "base/error.h"
#include "base/types.h"

inline constexpr int32_t kWeakKeyLength = 40;
inline constexpr int32_t kStrongKeyLength = 128;

enum SecurityOptions : uint32_t {
  kSecurityUserPassword = 0x1,
  kSecurityOwnerPassword = 0x2,
  kSecurity40Changing = 0x4,
  kSecurity40Printing = 0x8,
  kSecurity40Copying = 0x10,
  kSecurity40Annotations = 0x20,
  kSecurity128Accessibility = 0x40,
  kSecurity128Printing = 0x80,  // at low resolution
  kSecurity128FinePrinting = 0x100,
  kSecurity128Copying = 0x200,
  kSecurity128Assembly = 0x400,
  kSecurity128FormFilling = 0x800,
  kSecurity128Annotations = 0x1000,
  kSecurity128Changing = 0x2000,
};

// Protection as the PDF engines take it.
struct EngineSecurity {
  bool use = false;
  std::string user_password;
  std::string owner_password;
  int32_t key_length = 0;
  uint32_t permissions = 0;
};

// Protection as the user edits it. Each option grants its rights, whatever the others grant.
struct CSecuritySettings {
  // Every option whose rights the file's permissions hold.
  void Set(bool encrypted, WStringView user, WStringView owner, int32_t length,
           uint32_t permissions);
  // The permissions are the union of the options' rights. Without an owner password it makes a
  // random one, new on each call. Fails as CheckPasswords does.
  ErrCode Get(EngineSecurity* security) const;
  // Fails, naming the password's key, for a password that the PDF text encoding cannot hold, that
  // reads as UTF-8 taken one byte a character, or that is longer than the 32 bytes that the
  // handler reads: the file would be locked with another. Fails too for an open password that is
  // the owner password, which would give every reader every right.
  ErrCode CheckPasswords() const;

  bool operator==(const CSecuritySettings&) const = default;

  bool use = false;
  int32_t key_length = 0;
  uint32_t options = 0;
  WString user_password;
  WString owner_password;
  // What opened the source file. It is never stored, and Set leaves it alone.
  WString open_password;
};

// The permission bits that the options grant at the key length: the union of each option's.
uint32_t Tool_SecurityPermissions(int32_t key_length, uint32_t options);

// The bytes that the standard security handler takes for a password, revisions 2 to 4: its text in
// PDFDocEncoding, which other readers expect too. Nothing for a character that it lacks.
std::optional<std::string> Tool_PdfPasswordBytes(WStringView password);
// The settings key of the password that an error of Get refuses; empty for any other error.
WStringView Tool_RefusedPasswordKey(ErrCode code);
