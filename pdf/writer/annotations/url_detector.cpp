#include "pdf/writer/annotations/url_detector.h"

#include <algorithm>

#include "base/text/string_util.h"

namespace {

constexpr std::string_view kBreaking = "{}|\\^<>`";
constexpr std::string_view kReserved = ";/?:@&=+$,.!*'";
constexpr std::string_view kCutting = "&=+*[],";
constexpr std::string_view kOpeners = "\"'([";
constexpr std::string_view kClosers = "\"')]";
// What ends a sentence ends no address that stands last in it.
constexpr std::string_view kSentenceEnds = ".!?;:";

constexpr std::pair<const char*, const char*> kStandardPatterns[] = {
    {"http://", "http://{1|^}.{1|^}{0| }"},
    {"https://", "https://{1|^}.{1|^}{0| }"},
    {"ftp://", "ftp://{1|^}.{1|^}{0| }"},
    {"mailto:", "mailto:{1|^}{0|.{1|^}}@{1|^}{1|.{1|^}}{0| }"},
    {"mailto:", "{1|^}{0|.{1|^}}@{1|^}{1|.{1|^}}"},
    {"http://", "www.{1|^}.{1|^}{0| }"},
    {"ftp://", "ftp.{1|^}.{1|^}{0| }"},
    {"ftp://", "ftp://{1|^}@{1|^}.{1|^}{0| }"},
    {"ftp://", "ftp://{1|^}:{1|^}@{1|^}.{1|^}{0| }"},
    {"http://", "http://{1|^}@{1|^}.{1|^}{0| }"},
    {"http://", "http://{1|^}:{1|^}@{1|^}.{1|^}{0| }"},
    {"https://", "https://{1|^}@{1|^}.{1|^}{0| }"},
    {"https://", "https://{1|^}:{1|^}@{1|^}.{1|^}{0| }"},
};

bool Contains(std::string_view set, char character) {
  return set.find(character) != std::string_view::npos;
}

bool IsBreaking(char character) {
  const auto byte = static_cast<uint8_t>(character);
  return byte <= ' ' || byte > 127 || Contains(kBreaking, character);
}

// The pieces between the bars of the group that opens the pattern, which moves behind the group.
std::vector<std::string_view> TakeGroup(std::string_view* pattern) {
  std::vector<std::string_view> pieces;
  size_t start = 1;
  size_t end = 1;
  for (int depth = 1; end < pattern->size() && depth > 0; ++end) {
    const char character = (*pattern)[end];
    depth += Contains("{[", character) - Contains("}]", character);
    if (depth == 0 || (depth == 1 && character == '|')) {
      pieces.push_back(pattern->substr(start, end - start));
      start = end + 1;
    }
  }
  pattern->remove_prefix(end);
  return pieces;
}

std::optional<size_t> Match(std::string_view pattern, std::string_view text, size_t position);

std::optional<size_t> MatchRepetition(const std::vector<std::string_view>& pieces,
                                      std::string_view text, size_t position) {
  if (pieces.size() != 2) return std::nullopt;
  int count = 0;
  for (std::optional<size_t> end; (end = Match(pieces[1], text, position)) > position; ++count) {
    position = *end;
  }
  return count >= Str_ToInt(pieces[0]) ? std::optional(position) : std::nullopt;
}

// Where a match that starts at `position` ends.
std::optional<size_t> Match(std::string_view pattern, std::string_view text, size_t position) {
  while (!pattern.empty()) {
    const char item = pattern.front();
    if (item == '[') {
      for (const std::string_view choice : TakeGroup(&pattern)) {
        if (const auto end = Match(std::string(choice).append(pattern), text, position)) return end;
      }
      return std::nullopt;
    }
    if (item == '{') {
      const auto end = MatchRepetition(TakeGroup(&pattern), text, position);
      if (!end) return std::nullopt;
      position = *end;
      continue;
    }
    if (position >= text.size()) return std::nullopt;
    const char character = text[position++];
    if (item == '^' ? Contains(kReserved, character) : item != ' ' && item != character) {
      return std::nullopt;
    }
    pattern.remove_prefix(1);
  }
  return position;
}

// A query keeps the characters that otherwise end an address, but not the punctuation of the
// sentence behind it.
size_t CutMatch(std::string_view match) {
  const size_t cut = match.find_first_of(kCutting);
  match = match.substr(0, match.find('?') < cut ? match.size() : std::min(cut, match.size()));
  const size_t last = match.find_last_not_of(kSentenceEnds);
  return last == std::string_view::npos ? 0 : last + 1;
}

// A quote closes the address only where one opens it; a bracket closes it wherever the address
// holds fewer of its openers, as in "(see http://a.org/x_(y))", and the sentence may end inside.
std::string_view DropClosers(std::string_view match, char opener) {
  while (!match.empty()) {
    const size_t kind = kClosers.find(match.back());
    if (kind == std::string_view::npos) break;
    const char closer = kClosers[kind];
    const bool closes = kOpeners[kind] == closer ? opener == closer
                                                 : std::ranges::count(match, closer) >
                                                       std::ranges::count(match, kOpeners[kind]);
    if (!closes) break;
    match.remove_suffix(1);
    match = match.substr(0, match.find_last_not_of(kSentenceEnds) + 1);
  }
  return match;
}

}  // namespace

const CUrlDetector& CUrlDetector::Standard() {
  static const CUrlDetector standard = [] {
    CUrlDetector detector;
    for (const auto& [prefix, pattern] : kStandardPatterns) detector.AddPattern(prefix, pattern);
    return detector;
  }();
  return standard;
}

void CUrlDetector::AddPattern(std::string prefix, std::string pattern) {
  patterns_.push_back({std::move(prefix), std::move(pattern)});
}

std::optional<DetectedLink> CUrlDetector::Scan(std::string_view text) const {
  for (size_t position = 0; position < text.size();) {
    const char opener = Contains(kOpeners, text[position]) ? text[position++] : '\0';
    const std::string_view rest = text.substr(position);
    const std::string_view run =
        rest.substr(0, std::ranges::find_if(rest, IsBreaking) - rest.begin());
    size_t taken = std::max<size_t>(run.size(), 1);
    if (auto link = run.empty() ? std::nullopt : MatchRun(run, opener, &taken)) {
      link->start = position;
      return link;
    }
    position += taken;
  }
  return std::nullopt;
}

std::optional<DetectedLink> CUrlDetector::MatchRun(std::string_view run, char opener,
                                                   size_t* taken) const {
  const std::string lowered = Str_ToLower(run);
  std::string_view available = lowered;
  std::optional<DetectedLink> link;
  for (const auto& [prefix, pattern] : patterns_) {
    const size_t length = CutMatch(available.substr(0, Match(pattern, available, 0).value_or(0)));
    if (length == 0) continue;
    available = available.substr(0, length);
    *taken = length;
    if (Match(pattern, available, 0) != length) continue;

    const std::string_view address = DropClosers(run.substr(0, length), opener);
    if (address.size() < length &&
        Match(pattern, available.substr(0, address.size()), 0) != address.size())
      continue;
    const size_t skipped = Str_StartsWithNoCase(address, prefix) ? prefix.size() : 0;
    link = {0, address.size(), std::string(prefix).append(address.substr(skipped))};
  }
  return link;
}
