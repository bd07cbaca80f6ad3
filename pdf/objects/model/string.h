#pragma once

#include "base/types.h"

// How the bytes of a string without a byte-order mark are read.
enum class PdfCodeTable {
  kAnsi = -3,  // the system's code page
  kStandard = 0,
  kMacRoman = 1,
  kWinAnsi = 2,
  kPdfDoc = 3,
  kMacExpert = 4,
  kSymbol = 5,
};

enum class PdfTextEncoding { kBytes, kUtf8, kUtf16LittleEndian, kUtf16BigEndian };

// 0 where the table has no character.
WChar Pdf_DecodeCharacter(PdfCodeTable table, uint8_t code);
// By the byte-order mark at the front.
PdfTextEncoding Pdf_DetectEncoding(std::string_view bytes);
// The text of a string or name:  Pdf_GetText(value.Text())
WString Pdf_GetText(std::string_view bytes, PdfCodeTable table = PdfCodeTable::kPdfDoc);

// The bytes of a string or a name, held apart from a value.
class CPdfString : public std::string {
 public:
  using std::string::string;
  CPdfString(std::string bytes) : std::string(std::move(bytes)) {}
  CPdfString(std::string_view bytes) : std::string(bytes) {}

  PdfTextEncoding DetectEncoding() const { return Pdf_DetectEncoding(*this); }
  WString GetText(PdfCodeTable table = PdfCodeTable::kPdfDoc) const {
    return Pdf_GetText(*this, table);
  }
};
