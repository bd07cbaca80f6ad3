#include "tools-app/settings/command_line/ini_reader.h"

#include <charconv>

#include "base/io/file_system.h"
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

}  // namespace

std::optional<WString> App_DecodeMarkedText(ByteSpan content) {
  const std::string_view bytes = AsText(content);
  if (bytes.starts_with("\xFF\xFE"))
    return Str_FromUtf16Bytes(content.subspan(2), ByteOrder::kLittle);
  if (bytes.starts_with(kUtf8Mark)) return Str_Utf8ToUtf16(bytes);
  return std::nullopt;
}

ErrCode CIniReader::Load(WStringView path) {
  Bytes content;
  RETURN_IF_FAILED(File_ReadAll(path, &content));
  Parse(App_DecodeMarkedText(content).value_or(Str_FromLatin1(AsText(content))));
  return kOk;
}

void CIniReader::Parse(WStringView text) {
  size_t number = 0;
  bool in_section = false;
  for (const WStringView raw : Str_Split(text, W("\n"), true)) {
    ++number;
    const WStringView line = Str_Trim(raw);
    // No text holds a NUL: the file is in an encoding that its first bytes do not show.
    if (line.find(WChar{0}) != line.npos) {
      bad_lines_.push_back(number);
      continue;
    }
    if (line.empty() || line.starts_with(';')) continue;
    if (line.starts_with('[')) {
      const size_t end = line.find(']');
      in_section = end != line.npos && end > 1;
      if (in_section) sections_.push_back({WString(line.substr(1, end - 1)), {}});
      if (!in_section) bad_lines_.push_back(number);
    } else if (in_section) {
      const size_t equals = line.find('=');
      if (equals == line.npos || equals == 0) {
        bad_lines_.push_back(number);
        continue;
      }
      sections_.back().keys.push_back(
          {WString(Str_Trim(line.substr(0, equals))), ParseValue(line.substr(equals + 1))});
    }
  }
}

IniValue CIniReader::ParseValue(WStringView raw) {
  WStringView text = Str_Trim(raw);
  std::vector<double> numbers;
  if (!text.starts_with('"')) {
    numbers = ParseNumbers(text);
  } else if (text.size() > 1 && text.ends_with('"')) {
    text = text.substr(1, text.size() - 2);
  } else {
    return {IniValueKind::kUnclosedQuote, {}, {}};
  }
  if (text.empty()) return {};
  if (numbers.empty()) return {IniValueKind::kText, WString(text), {}};
  return {text.find('.') == text.npos ? IniValueKind::kIntegers : IniValueKind::kReals,
          WString(text), numbers};
}
