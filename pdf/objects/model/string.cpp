#include "pdf/objects/model/string.h"

#include "base/text/string_util.h"
#include "base/text/unicode.h"

CPdfString CPdfString::FromText(WStringView text) {
  if (Str_IsAscii(text)) return CPdfString(Str_ToLatin1(text));
  return CPdfString("\xFE\xFF" + std::string(AsText(Str_ToUtf16Bytes(text, ByteOrder::kBig))));
}

WString CPdfString::GetText(std::optional<PdfEncoding> encoding) const {
  if (bytes_.starts_with(kUtf8Mark)) return Str_Utf8ToUtf16(bytes_);
  if (IsUtf16()) {
    return Str_FromUtf16Bytes(AsBytes(bytes_).subspan(2),
                              bytes_[0] == '\xFF' ? ByteOrder::kLittle : ByteOrder::kBig);
  }
  if (!encoding) return Str_AnsiToWide(bytes_);
  const PdfEncodingTable& table = Pdf_GetEncodingTable(*encoding);
  WString text;
  for (const uint8_t byte : AsBytes(bytes_)) text += table[byte];
  return text;
}
