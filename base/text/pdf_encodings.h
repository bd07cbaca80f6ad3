#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "base/types.h"

enum class PdfEncoding { kStandard, kMacRoman, kWinAnsi, kPdfDoc, kMacExpert, kSymbol };

// The UTF-16 unit of each byte; 0 where the encoding has no character.
using PdfEncodingTable = std::array<char16_t, 256>;

const PdfEncodingTable& Pdf_GetEncodingTable(PdfEncoding encoding);

// The bytes of `text` in `encoding`; nothing when the text holds a character that it lacks.
std::optional<std::string> Pdf_EncodeText(PdfEncoding encoding, WStringView text);
