#include "base/io/process_tag.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

#include "base/text/format.h"
#include "base/text/unicode.h"

// The start time is not asked for here: an id that the system gave again counts as running.
WString File_ProcessTag() { return Str_Format(W("%u-0"), static_cast<uint32_t>(getpid())); }

bool File_IsProcessGone(WStringView tag) {
  const std::string text = Str_ToUtf8(tag);
  pid_t process_id = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), process_id);
  if (error != std::errc() || process_id <= 0 || std::string_view(end) != "-0") return false;
  return kill(process_id, 0) != 0 && errno == ESRCH;
}
