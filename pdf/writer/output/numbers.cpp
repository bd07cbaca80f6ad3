#include "pdf/writer/output/numbers.h"

#include <cmath>

namespace {

constexpr double kSmallestReal = 1.0 / 65536;

double Clamp(double value) {
  if (value > 32767) return 32767;
  if (value < -32768) return -32767;
  return std::abs(value) >= kSmallestReal ? value : 0;  // also for a NaN
}

// `fraction` counts units of 1 / `scale`.
void AppendDecimals(std::string& text, int fraction, int scale) {
  if (fraction != 0) text += '.';
  while (fraction != 0) {
    scale /= 10;
    text += static_cast<char>('0' + fraction / scale);
    fraction %= scale;
  }
}

}  // namespace

std::string Fmt_Real(double value) {
  value = Clamp(value);
  const int whole = static_cast<int>(std::abs(value));
  const int millionths = static_cast<int>((std::abs(value) - whole) * 1e6);
  int last_digit = 1000;
  while (whole == 0 && last_digit > 1 && millionths < last_digit * 100) last_digit /= 10;

  std::string text = value < 0 ? "-" : "";
  text += std::to_string(whole);
  AppendDecimals(text, millionths - millionths % last_digit, 1000000);
  return text;
}

std::string Fmt_ShortReal(double value) {
  value = Clamp(value);
  const int whole = static_cast<int>(std::abs(value));
  const int thousandths = static_cast<int>((std::abs(value) - whole) * 1000);
  if (whole == 0 && thousandths == 0) return "0";

  std::string text = value < 0 ? "-" : "";
  if (whole != 0) text += std::to_string(whole);
  AppendDecimals(text, thousandths, 1000);
  return text;
}

std::string Fmt_ColorComponent(uint8_t level) { return Fmt_ShortReal(level / 255.0); }

double Fmt_Round3(double value) { return std::round(value * 1000) / 1000; }

std::string Fmt_ColorOperator(uint32_t color, PdfPaint paint) {
  const bool stroke = paint == PdfPaint::kStroke;
  const std::string red = Fmt_ColorComponent(Wrt_Red(color));
  if (Wrt_IsGray(color)) return red + (stroke ? " G" : " g");
  return red + ' ' + Fmt_ColorComponent(Wrt_Green(color)) + ' ' +
         Fmt_ColorComponent(Wrt_Blue(color)) + (stroke ? " RG" : " rg");
}

std::string Fmt_ColorValues(uint32_t color, bool allow_gray) {
  const std::string red = Fmt_Real(Wrt_Red(color) / 255.0);
  if (allow_gray && Wrt_IsGray(color)) return red;
  return red + ' ' + Fmt_Real(Wrt_Green(color) / 255.0) + ' ' + Fmt_Real(Wrt_Blue(color) / 255.0);
}
