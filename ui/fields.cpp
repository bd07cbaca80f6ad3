#include "ui/fields.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cwctype>

namespace {

template <typename Number>
Number ReadNumber(CWindowRef field) {
  std::string text;
  for (wchar_t c : field.Text()) {
    if (!std::iswspace(c)) text += c < 0x80 ? static_cast<char>(c) : '?';
  }
  Number value = 0;
  std::from_chars(text.data() + text.starts_with('+'), text.data() + text.size(), value);
  return value;
}

}  // namespace

int Ui_GetDlgItemInt(CWindowRef dialog, int id) {
  return static_cast<int>(
      std::clamp<int64_t>(ReadNumber<int64_t>(dialog.Item(id)), INT_MIN, INT_MAX));
}

double Ui_GetDlgItemReal(CWindowRef dialog, int id) {
  const double value = ReadNumber<double>(dialog.Item(id));
  return std::isfinite(value) ? value : 0;
}

void Ui_SetDlgItemInt(CWindowRef dialog, int id, int value) {
  dialog.Item(id).SetText(std::to_wstring(value));
}

void Ui_SetDlgItemReal(CWindowRef dialog, int id, double value, int decimals) {
  dialog.Item(id).SetText(Str_Format(L"%.*f", std::max(decimals, 0), value));
}

void Ui_StepDlgItemReal(CWindowRef dialog, int id, int delta, int decimals) {
  Ui_StepDlgItemReal(dialog, id, Ui_GetDlgItemReal(dialog, id), delta, decimals);
}

void Ui_StepDlgItemReal(CWindowRef dialog, int id, double from, int delta, int decimals) {
  const double step = std::pow(10.0, -decimals);
  const double value = from + (delta > 0 ? step : -step);
  if (delta > 0) {
    Ui_SetDlgItemReal(dialog, id, value, decimals);
  } else if (value > -step / 1000) {
    Ui_SetDlgItemReal(dialog, id, std::abs(value), decimals);
  }
}

const LengthUnit& Ui_GetLengthUnit(int index) {
  return kLengthUnits[static_cast<size_t>(index) < kLengthUnits.size() ? index : 1];
}

double Ui_GetDlgItemLength(CWindowRef dialog, int id, const LengthUnit& unit) {
  return Ui_GetDlgItemReal(dialog, id) / unit.factor;
}

void Ui_SetDlgItemLength(CWindowRef dialog, int id, double points, const LengthUnit& unit) {
  Ui_SetDlgItemReal(dialog, id, points * unit.factor, unit.decimals);
}
