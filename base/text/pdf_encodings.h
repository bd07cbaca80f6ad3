#pragma once

#include <array>
#include <cstddef>

enum class PdfEncoding { kStandard, kMacRoman, kWinAnsi, kPdfDoc, kMacExpert, kSymbol };

// The UTF-16 unit of each byte; 0 where the encoding has no character.
using PdfEncodingTable = std::array<char16_t, 256>;

const PdfEncodingTable& Pdf_GetEncodingTable(PdfEncoding encoding);
