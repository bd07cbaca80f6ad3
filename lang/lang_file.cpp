#include "lang/lang_file.h"

#include "base/io/file_system.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"

namespace {

constexpr WStringView kBlanks = W(" \t");

WStringView SkipBlanks(WStringView text) {
  return text.substr(std::min(text.find_first_not_of(kBlanks), text.size()));
}

// Takes blanks, the character and more blanks off the start.
bool TakeCharacter(WStringView* text, WChar c) {
  *text = SkipBlanks(*text);
  if (!text->starts_with(c)) return false;
  *text = SkipBlanks(text->substr(1));
  return true;
}

WStringView WithoutComment(WStringView line) {
  bool quoted = false;
  for (size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && quoted) {
      ++i;
    } else if (line[i] == '"') {
      quoted = !quoted;
    } else if (line[i] == ';' && !quoted) {
      return line.substr(0, i);
    }
  }
  return line;
}

// `text` starts with the opening quote; the closing one may be missing.
WString TakeQuoted(WStringView* text) {
  WString result;
  size_t i = 1;
  for (; i < text->size() && (*text)[i] != '"'; ++i) {
    WChar c = (*text)[i];
    if (c == '\\' && i + 1 < text->size()) {
      c = (*text)[++i];
      c = c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
    }
    result += c;
  }
  text->remove_prefix(std::min(i + 1, text->size()));
  return result;
}

void ReadStringLine(WStringView line, CLangFile::Pairs* pairs) {
  WString source = TakeQuoted(&line);
  if (source.empty() || !TakeCharacter(&line, '=') || !line.starts_with('"')) return;
  pairs->emplace(std::move(source), TakeQuoted(&line));
}

std::optional<uint32_t> ParseId(WStringView text) {
  if (Str_StartsWithNoCase(text, W("0x"))) text.remove_prefix(2);
  uint32_t id = 0;
  for (const WChar c : text) {
    if (Str_HexValue(c) < 0) break;
    id = id << 4 | static_cast<uint32_t>(Str_HexValue(c));
  }
  return id == UINT32_MAX ? std::nullopt : std::optional(id);
}

}  // namespace

void CLangFile::Read(Pairs* pairs) {
  Bytes content;
  if (Err_Failed(File_ReadAll(path_, &content))) return;
  const WString whole = Str_FromUtf16Bytes(content, ByteOrder::kLittle);
  if (!whole.starts_with(kByteOrderMark)) return;
  for (const WStringView raw : Str_Split(whole.c_str() + 1, W("\r\n"))) {
    const WStringView line = WithoutComment(SkipBlanks(raw));
    if (line.starts_with('$')) ReadHeaderLine(line.substr(1));
    if (line.starts_with('"') && pairs) ReadStringLine(line, pairs);
  }
}

void CLangFile::ReadHeaderLine(WStringView line) {
  const WStringView key = line.substr(0, line.find_first_of(W(" =")));
  line.remove_prefix(key.size());
  if (!TakeCharacter(&line, '=') || line.empty()) return;
  const WStringView word = line.substr(0, line.find_first_of(kBlanks));
  const WStringView text = line.starts_with('"') ? line.substr(1, line.find('"', 1) - 1) : word;
  if (Str_EqualsNoCase(key, W("langname"))) name_ = text;
  if (Str_EqualsNoCase(key, W("productID"))) product_id_ = text;
  if (Str_EqualsNoCase(key, W("langid"))) id_ = ParseId(word);
}
