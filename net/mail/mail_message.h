#pragma once

#include "base/progress.h"
#include "net/mail/mail_address.h"
#include "net/wrl_errors.h"

struct CMailAttachment {
  WString path;
  WString display_name;      // a file name without a folder
  std::string content_type;  // never empty
};

// A message being composed, and the base of the mailers that send it.
class CMailMessage {
 public:
  // The success of a call that was given nothing to add.
  static constexpr ErrCode kNothingAdded = 1;

  virtual ~CMailMessage() = default;

  void SetSubject(WStringView text);
  void SetBody(WStringView text) { body_ = text; }
  // A second From address replaces the first.
  void AddAddress(CMailAddress address);
  // Adds nothing when an address cannot go; `refused` receives it.
  ErrCode AddAddresses(WrlAddressKind kind, WStringView list, WString* refused = nullptr);
  ErrCode AddAttachment(WStringView path, WStringView display_name, std::string_view content_type);

  virtual ErrCode SetProgress(ProgressCallback) { return kErrNetNotSupported; }
  // A mail client keeps its own time.
  virtual ErrCode SetTimeout(uint32_t /*milliseconds*/) { return kErrNetNotSupported; }
  // `flags` are the kMimeHeader... bits.
  virtual ErrCode SetHeader(std::string_view /*name*/, WStringView /*value*/, uint32_t /*flags*/) {
    return kErrNetNotSupported;
  }
  ErrCode SetHeaderA(std::string_view name, std::string_view value, uint32_t flags);
  virtual ErrCode Send(uint32_t flags) = 0;
  const WrlMailReport& Report() const { return report_; }

 protected:
  WrlMailReport report_;
  CMailAddress author_ = {WrlAddressKind::kFrom};
  std::vector<CMailAddress> recipients_;
  std::vector<CMailAttachment> attachments_;
  WString subject_;  // one line
  WString body_;
};
