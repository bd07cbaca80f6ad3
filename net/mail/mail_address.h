#pragma once

#include "base/types.h"
#include "net/wrl_types.h"

// Either text may be empty: a name alone is for the mail client's address book to resolve.
struct CMailAddress {
  WrlAddressKind kind = WrlAddressKind::kTo;
  std::string address;  // ANSI
  WString display_name;

  // Whether the address can stand between angle brackets in a command or a header.
  bool IsUsable() const;
  // "Name" <address>, with a name outside ASCII as encoded words.
  std::string ToHeaderText() const;
};

// Splits at ";" and "," outside quotes and angle brackets. Empty entries are skipped.
std::vector<CMailAddress> Net_ParseAddressList(WrlAddressKind kind, WStringView list);
