#include "net/mail/mime_headers.h"

#include <algorithm>
#include <chrono>

#include "base/text/format.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "net/mime/encodings.h"
#include "net/wrl_errors.h"

namespace {

// Servers refuse lines of more than 998 characters.
constexpr size_t kMaxPlainValue = 900;

}  // namespace

ErrCode CMimeHeaders::Set(std::string_view name, WStringView value, uint32_t flags) {
  const auto end = std::ranges::find_if(name, [](uint8_t c) { return c < ' ' || c > 0x7F; });
  name = name.substr(0, end - name.begin());
  if (name.empty()) return kErrNetInvalidArgument;
  if (!(flags & kMimeHeaderWhole)) {
    if (const Header* header = Find(name); header && header->fixed) return kErrNetInvalidArgument;
    value = value.substr(0, value.find_first_of(W("\r\n")));
  }
  const bool plain = Str_IsAscii(value) && value.size() <= kMaxPlainValue;
  SetEncoded(name, plain ? Str_ToUtf8(value) : Net_EncodeHeader(value), flags & kMimeHeaderFixed);
  return kOk;
}

void CMimeHeaders::SetEncoded(std::string_view name, std::string value, bool fixed) {
  if (Header* header = Find(name)) {
    header->value = std::move(value);
  } else {
    headers_.push_back({std::string(name), std::move(value), fixed});
  }
}

std::string CMimeHeaders::ToText() const {
  std::string text;
  for (const Header& header : headers_) {
    if (!header.value.empty()) text += header.name + ": " + header.value + "\r\n";
  }
  return text;
}

CMimeHeaders::Header* CMimeHeaders::Find(std::string_view name) {
  const auto found = std::ranges::find(headers_, name, &Header::name);
  return found == headers_.end() ? nullptr : &*found;
}

std::string Net_FormatDate(std::time_t time) {
  using namespace std::chrono;
  static constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const sys_seconds moment{seconds(time)};
  const sys_days midnight = floor<days>(moment);
  const year_month_day date(midnight);
  const hh_mm_ss clock(moment - midnight);
  return Str_FormatA("%s, %02u %s %d %02d:%02d:%02d +0000", kDays[weekday(midnight).c_encoding()],
                     unsigned{date.day()}, kMonths[unsigned{date.month()} - 1], int{date.year()},
                     clock.hours().count(), clock.minutes().count(), clock.seconds().count());
}
