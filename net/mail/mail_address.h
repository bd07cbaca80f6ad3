#pragma once

#include "base/error.h"
#include "base/types.h"
#include "net/wrl_types.h"

// Either text may be empty: a name alone is for the mail client's address book to resolve.
struct CMailAddress {
  WrlAddressKind kind = WrlAddressKind::kTo;
  std::string address;  // ASCII
  WString display_name;

  // Whether the address can stand between angle brackets in a command or a header.
  bool IsUsable() const;
  // "Name" <address>, with a name outside ASCII as encoded words.
  std::string ToHeaderText() const;
};

// Splits at ";" and "," outside quotes and angle brackets. Empty entries are skipped. An address
// that cannot go as ASCII (Net_AsciiAddress) leaves none; `refused` receives it.
ErrCode Net_ParseAddressList(WrlAddressKind kind, WStringView list,
                             std::vector<CMailAddress>* addresses, WString* refused = nullptr);

// SMTP without its UTF-8 extension carries addresses in ASCII alone, and so does the address type
// that a mail client is given: a domain beyond ASCII goes in its ASCII form, and a mailbox name
// beyond ASCII cannot go at all (kErrNetAddressNotSendable).
ErrCode Net_AsciiAddress(WStringView address, std::string* ascii);
