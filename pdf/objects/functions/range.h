#pragma once

// A pair of a Domain, Range, Encode or Decode array; the last two may run backwards.
struct PdfRange {
  double min = 0;
  double max = 1;

  // NaN gives the minimum.
  double Clamp(double value) const { return !(value > min) ? min : value > max ? max : value; }
  // Where `value` lies, from 0 at the minimum to 1 at the maximum; 0 in an empty range.
  double Fraction(double value) const { return max == min ? 0 : (value - min) / (max - min); }
  double At(double fraction) const { return min + fraction * (max - min); }
};
