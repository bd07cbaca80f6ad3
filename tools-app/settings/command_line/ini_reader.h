#pragma once

#include <optional>

#include "base/error.h"
#include "base/types.h"

enum class IniValueKind { kText, kEmpty, kIntegers, kReals, kUnclosedQuote };

struct IniValue {
  IniValueKind kind = IniValueKind::kEmpty;
  // As written, less its quotes.
  WString text;
  std::vector<double> numbers;
};

struct IniKey {
  WString name;
  IniValue value;
};

struct IniSection {
  WString name;
  std::vector<IniKey> keys;
};

// An options file: "[section]" headers, "key=value" lines and comment lines that start with ";".
class CIniReader {
 public:
  // UTF-16 (either byte order) or UTF-8 by its mark, or UTF-8 without one; text that is not UTF-8
  // takes each byte as the character of that number.
  ErrCode Load(WStringView path);
  void Parse(WStringView text);
  static IniValue ParseValue(WStringView raw);

  const std::vector<IniSection>& Sections() const { return sections_; }
  // The numbers of the lines that break the syntax, counted from 1; a line that CR alone ends
  // counts as one. The keys below a bad header belong to no section.
  const std::vector<size_t>& BadLines() const { return bad_lines_; }

 private:
  // The name between the brackets, less the blanks around it; empty for a line that is no header.
  static std::optional<WString> ParseHeader(WStringView line);

  std::vector<IniSection> sections_;
  std::vector<size_t> bad_lines_;
};

// UTF-16 or UTF-8 by its mark, or UTF-8 without one when the bytes are UTF-8 and not all ASCII;
// empty for any other text.
std::optional<WString> App_DecodeUnicodeText(ByteSpan content);
