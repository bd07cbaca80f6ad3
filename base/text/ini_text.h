#pragma once

#include <algorithm>
#include <optional>
#include <vector>

#include "base/types.h"

enum class IniValueKind { kText, kEmpty, kIntegers, kReals, kUnclosedQuote };

struct IniValue {
  IniValueKind kind = IniValueKind::kEmpty;
  // As written, less its quotes.
  WString text;
  // Of a text too, when between its quotes it is numbers, as a key that takes a number reads it.
  std::vector<double> numbers;
  // Quotes stand around a part of it alone, and the text is taken whole, quotes and all.
  bool part_quoted = false;
};

struct IniKey {
  WString name;
  IniValue value;
  // Counted from 1.
  size_t line = 0;
};

struct IniSection {
  WString name;
  std::vector<IniKey> keys;
};

// The text of an options file: "[section]" headers, "key=value" lines and comment lines that
// start with ";".
class CIniText {
 public:
  void Parse(WStringView text);
  static IniValue ParseValue(WStringView raw);

  const std::vector<IniSection>& Sections() const { return sections_; }
  // The numbers of the lines that break the syntax, counted from 1; a line that CR alone ends
  // counts as one. The keys below a bad header belong to no section.
  const std::vector<size_t>& BadLines() const { return bad_lines_; }
  // Whether a bad line holds a zero byte, which no text of one byte a character has: the file is
  // likely UTF-16 that its zero bytes did not show.
  bool HoldsZero(size_t line) const { return std::ranges::binary_search(zero_lines_, line); }

 private:
  // The name between the brackets, less the blanks around it; empty for a line that is no header.
  static std::optional<WString> ParseHeader(WStringView line);

  std::vector<IniSection> sections_;
  std::vector<size_t> bad_lines_;
  std::vector<size_t> zero_lines_;
};
