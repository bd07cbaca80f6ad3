#include "net/mail/mail_message.h"

#include "base/text/path.h"
#include "base/text/unicode.h"
#include "net/mime/encodings.h"

void CMailMessage::SetSubject(WStringView text) { subject_ = Net_DropLineBreaks(WString(text)); }

void CMailMessage::AddAddress(CMailAddress address) {
  if (address.kind == WrlAddressKind::kFrom) {
    author_ = std::move(address);
  } else {
    recipients_.push_back(std::move(address));
  }
}

ErrCode CMailMessage::AddAddresses(WrlAddressKind kind, WStringView list, WString* refused) {
  if (kind < WrlAddressKind::kFrom || kind > WrlAddressKind::kCc) return kErrNetInvalidArgument;
  if (list.empty()) return kNothingAdded;
  std::vector<CMailAddress> addresses;
  RETURN_IF_FAILED(Net_ParseAddressList(kind, list, &addresses, refused));
  for (CMailAddress& address : addresses) AddAddress(std::move(address));
  return kOk;
}

ErrCode CMailMessage::AddAttachment(WStringView path, WStringView display_name,
                                    std::string_view content_type) {
  if (path.empty()) return kNothingAdded;
  const WStringView name = Path_FileName(display_name.empty() ? path : display_name);
  const std::string type = Net_DropLineBreaks(std::string(content_type));
  attachments_.push_back({WString(path), Net_DropLineBreaks(WString(name)),
                          type.empty() ? "application/octet-stream" : type});
  return kOk;
}

ErrCode CMailMessage::SetHeaderA(std::string_view name, std::string_view value, uint32_t flags) {
  return SetHeader(name, Str_AnsiToWide(value), flags);
}
