#pragma once

#include <cstdint>
#include <string>

// Reals are cut, not rounded, and held to the range that every reader takes.

// Three decimals; below 1, three significant digits within six decimals.
std::string Fmt_Real(double value);
// Three decimals, and no zero before the point.
std::string Fmt_ShortReal(double value);
// A byte as a fraction of 255.
std::string Fmt_ColorComponent(uint8_t level);
double Fmt_Round3(double value);

constexpr uint8_t Wrt_Red(uint32_t color) { return static_cast<uint8_t>(color); }
constexpr uint8_t Wrt_Green(uint32_t color) { return static_cast<uint8_t>(color >> 8); }
constexpr uint8_t Wrt_Blue(uint32_t color) { return static_cast<uint8_t>(color >> 16); }
constexpr bool Wrt_IsGray(uint32_t color) {
  return Wrt_Red(color) == Wrt_Green(color) && Wrt_Green(color) == Wrt_Blue(color);
}

enum class PdfPaint { kFill = 0, kStroke = 1 };

// The operands and the operator that select a colour: ".5 g" or "1 0 0 RG".
std::string Fmt_ColorOperator(uint32_t color, PdfPaint paint);
// "red green blue" as full reals or, when asked and possible, one gray level.
std::string Fmt_ColorValues(uint32_t color, bool allow_gray);
