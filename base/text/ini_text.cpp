#include "base/text/ini_text.h"

#include <charconv>

#include "base/text/string_util.h"
#include "base/text/unicode.h"

namespace {

// A sign, and digits with at most one point, which is not last.
std::optional<double> ParseNumber(WStringView word) {
  const bool negative = word.starts_with('-');
  if (negative || word.starts_with('+')) word.remove_prefix(1);
  if (word.ends_with('.') || word.find_first_not_of(W("0123456789.")) != word.npos) return {};
  const std::string digits = Str_ToLatin1(word);
  const char* end = digits.data() + digits.size();
  double number = 0;
  const auto [stop, error] = std::from_chars(digits.data(), end, number);
  if (error != std::errc() || stop != end) return {};
  return negative ? -number : number;
}

// Empty when the text is no list of numbers.
std::vector<double> ParseNumbers(WStringView text) {
  std::vector<double> numbers;
  for (const WStringView between_commas : Str_Split(text, W(","), true)) {
    const std::vector<WStringView> words = Str_Split(between_commas, W(" \t"));
    if (words.empty()) return {};
    for (const WStringView word : words) {
      const std::optional<double> number = ParseNumber(word);
      if (!number) return {};
      numbers.push_back(*number);
    }
  }
  return numbers;
}

// How the quotes of a value pair: a quote opens a quoted part and the next one closes it, but two
// side by side inside a part stand for one quote. A part left open makes a value that no one meant.
struct QuotedParts {
  bool pair = true;
  // One part from the first character to the last, with what lies between its quotes.
  std::optional<WString> whole;
  bool any = false;
};

QuotedParts FindQuotedParts(WStringView text) {
  QuotedParts parts;
  WString inside;
  std::optional<size_t> open;
  size_t parts_count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '"') {
      if (open) inside += text[i];
      continue;
    }
    parts.any = true;
    if (!open) {
      open = i;
      ++parts_count;
    } else if (i + 1 < text.size() && text[i + 1] == '"') {
      inside += '"';
      ++i;
    } else {
      if (*open == 0 && i + 1 == text.size() && parts_count == 1) parts.whole = inside;
      open.reset();
    }
  }
  parts.pair = !open;
  return parts;
}

}  // namespace

void CIniText::Parse(WStringView text) {
  // A CR alone ends a line as well: some editors still write no LF.
  const WString lines = Str_ReplaceAll(text, W("\r\n"), W("\n"));
  size_t number = 0;
  enum class Place { kBeforeSections, kInSection, kBelowBadHeader } place = Place::kBeforeSections;
  for (const WStringView raw : Str_Split(lines, W("\r\n"), true)) {
    ++number;
    const WStringView line = Str_Trim(raw);
    if (line.empty() || line.starts_with(';')) continue;
    // No text holds a NUL: the file is in an encoding that its first bytes do not show.
    if (line.find(WChar{0}) != line.npos) {
      bad_lines_.push_back(number);
      zero_lines_.push_back(number);
    } else if (line.starts_with('[')) {
      std::optional<WString> name = ParseHeader(line);
      place = name ? Place::kInSection : Place::kBelowBadHeader;
      if (name) sections_.push_back({std::move(*name), {}});
      if (!name) bad_lines_.push_back(number);
    } else if (place == Place::kInSection) {
      const size_t equals = line.find('=');
      if (equals == line.npos || equals == 0) {
        bad_lines_.push_back(number);
        continue;
      }
      sections_.back().keys.push_back(
          {WString(Str_Trim(line.substr(0, equals))), ParseValue(line.substr(equals + 1)), number});
    } else if (place == Place::kBeforeSections) {
      // A key above every section belongs to none that the writer could have meant.
      bad_lines_.push_back(number);
    }
  }
}

std::optional<WString> CIniText::ParseHeader(WStringView line) {
  const size_t end = line.find(']');
  if (end == line.npos) return std::nullopt;
  // Only a comment may follow: a key written behind the header would be lost.
  const WStringView rest = Str_Trim(line.substr(end + 1));
  if (!rest.empty() && !rest.starts_with(';')) return std::nullopt;
  const WStringView name = Str_Trim(line.substr(1, end - 1));
  if (name.empty()) return std::nullopt;
  return WString(name);
}

IniValue CIniText::ParseValue(WStringView raw) {
  const WStringView text = Str_Trim(raw);
  const QuotedParts parts = FindQuotedParts(text);
  if (!parts.pair) return {IniValueKind::kUnclosedQuote, {}, {}};
  if (parts.whole) {
    if (parts.whole->empty()) return {};
    std::vector<double> quoted = ParseNumbers(Str_Trim(*parts.whole));
    return {IniValueKind::kText, std::move(*parts.whole), std::move(quoted)};
  }
  // Quotes around a part alone, as mail programs write a display name: "Lee, Cy" <cy@c.test>.
  if (parts.any) return {IniValueKind::kText, WString(text), {}, true};
  if (text.empty()) return {};
  std::vector<double> numbers = ParseNumbers(text);
  if (numbers.empty()) return {IniValueKind::kText, WString(text), {}};
  return {text.find('.') == text.npos ? IniValueKind::kIntegers : IniValueKind::kReals,
          WString(text), std::move(numbers)};
}
