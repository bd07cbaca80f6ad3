#pragma once

#include <optional>

#include "base/text/pdf_encodings.h"
#include "base/types.h"

// The bytes of a PDF string.
class CPdfString {
 public:
  CPdfString() = default;
  explicit CPdfString(std::string bytes) : bytes_(std::move(bytes)) {}

  // A text string: plain bytes for ASCII, otherwise UTF-16BE behind its mark.
  static CPdfString FromText(WStringView text);

  const std::string& Data() const { return bytes_; }
  bool IsUtf16() const { return bytes_.starts_with("\xFE\xFF") || bytes_.starts_with("\xFF\xFE"); }

  // A byte-order mark decides; other bytes are read in `encoding` or else the ANSI code page.
  WString GetText(std::optional<PdfEncoding> encoding = PdfEncoding::kPdfDoc) const;

  bool operator==(const CPdfString&) const = default;

 private:
  std::string bytes_;
};
