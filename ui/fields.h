#pragma once

#include <array>

#include "base/text/format.h"
#include "ui/window_ref.h"

// Numbers in dialog fields always use "." and ignore white space. No number reads as 0.
int Ui_GetDlgItemInt(CWindowRef dialog, int id);
double Ui_GetDlgItemReal(CWindowRef dialog, int id);
void Ui_SetDlgItemInt(CWindowRef dialog, int id, int value);
void Ui_SetDlgItemReal(CWindowRef dialog, int id, double value, int decimals);
// An up-down's click on a real field: one unit of the last decimal, never below 0.
void Ui_StepDlgItemReal(CWindowRef dialog, int id, int delta, int decimals);
// The same, from the number given, where the caller reads the field's text by its own rule.
void Ui_StepDlgItemReal(CWindowRef dialog, int id, double from, int delta, int decimals);

// Uses the window's own text as a format.
template <typename... Arguments>
void Ui_SetWindowTextFormat(CWindowRef window, const Arguments&... arguments) {
  window.SetText(Str_Format(window.Text(), arguments...));
}

// Lengths are kept in points; times `factor` gives the value shown. The names are English.
struct LengthUnit {
  const wchar_t* name;
  const wchar_t* abbreviation;
  int decimals;
  double factor;
};

// Indexed like the units setting.
inline constexpr std::array<LengthUnit, 3> kLengthUnits = {{
    {L"Inches", L"inch", 3, 1 / 72.0},
    {L"Millimeters", L"mm", 1, 25.4 / 72},
    {L"Points", L"pt", 1, 1.0},
}};

// Millimetres for an index outside the table.
const LengthUnit& Ui_GetLengthUnit(int index);
double Ui_GetDlgItemLength(CWindowRef dialog, int id, const LengthUnit& unit);
void Ui_SetDlgItemLength(CWindowRef dialog, int id, double points, const LengthUnit& unit);
