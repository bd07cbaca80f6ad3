#include "net/bypass_list.h"

#include "base/text/string_util.h"

namespace {

constexpr std::string_view kSeparators = "; \t\r\n";

char Folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A match that failed after a "*" resumes from the last "*", one character further on; earlier
// stars need no retrying, so the work stays within the product of the two lengths.
bool MatchesPattern(std::string_view pattern, std::string_view text) {
  size_t p = 0;
  size_t t = 0;
  size_t star = std::string_view::npos;
  size_t resume = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      resume = t;
    } else if (p < pattern.size() && Folded(pattern[p]) == Folded(text[t])) {
      ++p;
      ++t;
    } else if (star != std::string_view::npos) {
      p = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

bool MatchesEntry(std::string_view entry, std::string_view host) {
  if (Str_EqualsNoCase(entry, "<local>")) return host.find('.') == host.npos;
  if (entry.size() > 2 && entry.front() == '[' && entry.back() == ']')
    entry = entry.substr(1, entry.size() - 2);
  return MatchesPattern(entry, host);
}

}  // namespace

bool Net_BypassesProxy(std::string_view list, std::string_view host) {
  if (host.size() > 2 && host.front() == '[' && host.back() == ']')
    host = host.substr(1, host.size() - 2);
  for (size_t start = 0; start < list.size();) {
    const size_t end = std::min(list.find_first_of(kSeparators, start), list.size());
    if (end > start && MatchesEntry(list.substr(start, end - start), host)) return true;
    start = end + 1;
  }
  return false;
}
