#pragma once

#include <optional>
#include <string>
#include <vector>

struct DetectedLink {
  size_t start = 0;
  size_t length = 0;
  std::string url;
};

// Finds web and mail addresses by patterns in lower case, made of:
//   " "        any character              "^"      any but those that URIs reserve
//   "{n|p}"    p, at least n times and as often as it matches
//   "[p|q]"    the first of p and q with which the rest matches
class CUrlDetector {
 public:
  // Knows http, https, ftp and mail addresses.
  static const CUrlDetector& Standard();

  // The prefix is put before an address that lacks it. Of several patterns that match, the last
  // one wins.
  void AddPattern(std::string prefix, std::string pattern);
  // The first address in the text.
  std::optional<DetectedLink> Scan(std::string_view text) const;

 private:
  struct UrlPattern {
    std::string prefix;
    std::string pattern;
  };

  // `*taken` receives the length after which the search goes on.
  std::optional<DetectedLink> MatchRun(std::string_view run, char opener, size_t* taken) const;

  std::vector<UrlPattern> patterns_;
};
