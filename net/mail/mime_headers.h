#pragma once

#include <ctime>

#include "base/error.h"
#include "base/types.h"

// A fixed header can be replaced only by a call with kMimeHeaderWhole.
inline constexpr uint32_t kMimeHeaderFixed = 0x001;
// Take the value with its line breaks, rather than up to the first.
inline constexpr uint32_t kMimeHeaderWhole = 0x100;

// The headers of a message, in the order in which they are written.
class CMimeHeaders {
 public:
  // A value outside ASCII, or too long for a line, is stored as encoded words.
  ErrCode Set(std::string_view name, WStringView value, uint32_t flags);
  // For a value that is already in its transfer form.
  void SetEncoded(std::string_view name, std::string value, bool fixed = true);

  // One line for each header that has a value.
  std::string ToText() const;

 private:
  struct Header {
    std::string name;
    std::string value;
    bool fixed = false;
  };

  Header* Find(std::string_view name);

  std::vector<Header> headers_;
};

// "Thu, 01 Jan 1970 00:00:00 +0000"
std::string Net_FormatDate(std::time_t time);
