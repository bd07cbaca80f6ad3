#include "pdf/objects/save/value_writer.h"

#include <algorithm>
#include <charconv>

#include "base/checked_math.h"
#include "base/text/pdf_syntax.h"
#include "base/text/string_util.h"
#include "pdf/objects/model/dictionary.h"

namespace {

constexpr int kMaxDecimals = 30;

// Fifteen significant digits give back any real that was parsed, and hide the noise of arithmetic.
int DecimalsFor(double value) {
  int decimals = 14;
  for (double size = std::abs(value); size >= 10 && decimals > 0; size /= 10) --decimals;
  for (double size = std::abs(value); size < 1 && decimals < kMaxDecimals; size *= 10) ++decimals;
  return decimals;
}

}  // namespace

std::string Fmt_RealTrimmed(double value, int decimals) {
  char buffer[320 + kMaxDecimals];
  if (!std::isfinite(value)) value = 0;
  std::string_view text(
      buffer,
      std::to_chars(buffer, std::end(buffer), value, std::chars_format::fixed, decimals).ptr);
  if (decimals > 0) text = text.substr(0, text.find_last_not_of('0') + 1);
  if (text.ends_with('.')) text.remove_suffix(1);
  return std::string(text == "-0" ? "0" : text);
}

void CPdfValueWriter::WriteValue(const CPdfObject& value, bool compact) {
  switch (value.Kind()) {
    case PdfObjectKind::kBoolean:
      text_ += *value.AsBoolean() ? "true" : "false";
      return;
    case PdfObjectKind::kInteger:
      return WriteInteger(ClampCast<int32_t>(*value.AsInteger()));
    case PdfObjectKind::kReal:
      text_ += Fmt_RealTrimmed(*value.AsNumber(), DecimalsFor(*value.AsNumber()));
      return;
    case PdfObjectKind::kName:
      return WriteName(*value.AsName());
    case PdfObjectKind::kString:
      return WriteString(*value.AsString());
    case PdfObjectKind::kArray:
      text_ += '[';
      for (const CPdfObject& element : *value.AsArray()) {
        if (&element != value.AsArray()->data()) text_ += ' ';
        WriteValue(element, compact);
      }
      text_ += ']';
      return;
    case PdfObjectKind::kDictionary:
      text_ += compact ? "<<" : "<<\n";
      WriteEntries(*value.AsDictionary(), compact);
      text_ += ">>";
      return;
    case PdfObjectKind::kReference:
      WriteInteger(numberer_(value.GetReference()));
      text_ += " 0 R";
      return;
    default:
      text_ += "null";
  }
}

void CPdfValueWriter::WriteEntries(const CPdfDictionary& dictionary, bool compact) {
  const bool signature = string_cipher_.IsActive() && Pdf_IsSignatureDictionary(dictionary);
  for (const auto& [key, value] : dictionary) {
    WriteName(key);
    text_ += ' ';
    if (signature && key == "Contents") {
      text_ += '<' + Str_ToHex(AsBytes(value.AsString()->Data())) + '>';
    } else {
      WriteValue(value, compact || value.Kind() == PdfObjectKind::kDictionary);
    }
    text_ += compact ? ' ' : '\n';
  }
}

void CPdfValueWriter::WriteInteger(int64_t value) {
  char buffer[24];
  text_.append(buffer, std::to_chars(buffer, std::end(buffer), value).ptr);
}

void CPdfValueWriter::WriteName(std::string_view name) {
  text_ += '/';
  Pdf_AppendName(&text_, name);
}

void CPdfValueWriter::WriteString(const CPdfString& string) {
  if (!string_cipher_.IsActive()) return WriteLiteralString(string.Data());
  Bytes data = ToBytes(AsBytes(string.Data()));
  string_cipher_.Encrypt(&data);
  WriteLiteralString(AsText(data));
}

void CPdfValueWriter::WriteLiteralString(std::string_view bytes) {
  Pdf_AppendLiteral(&text_, bytes);
}
