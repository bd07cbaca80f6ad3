#pragma once

#include "base/types.h"

inline constexpr double kPointsPerInch = 72;

constexpr double Set_FromInches(double inches) { return inches * kPointsPerInch; }
constexpr double Set_FromMillimeters(double millimeters) {
  return millimeters * kPointsPerInch / 25.4;
}

// A paper size in points.
struct PageFormat {
  static constexpr PageFormat Metric(WStringView name, double width, double height) {
    return {name, Set_FromMillimeters(width), Set_FromMillimeters(height)};
  }
  static constexpr PageFormat Inches(WStringView name, double width, double height) {
    return {name, Set_FromInches(width), Set_FromInches(height)};
  }

  WStringView name;
  double width;
  double height;
};

// Settings store a position in this list. The last entry stands for any other size.
inline constexpr PageFormat kPageFormats[] = {
    PageFormat::Metric(W("A0"), 841, 1189),
    PageFormat::Metric(W("A1"), 594, 841),
    PageFormat::Metric(W("A2"), 420, 594),
    PageFormat::Metric(W("A3"), 297, 420),
    PageFormat::Metric(W("A4"), 210, 297),
    PageFormat::Metric(W("A5"), 148, 210),
    PageFormat::Metric(W("B0"), 1000, 1414),
    PageFormat::Metric(W("B1"), 707, 1000),
    PageFormat::Metric(W("B2"), 500, 707),
    PageFormat::Metric(W("B4"), 250, 354),
    PageFormat::Metric(W("B5"), 182, 257),
    PageFormat::Inches(W("Letter/ANSI A"), 8.5, 11),
    PageFormat::Inches(W("Tabloid/ANSI B"), 11, 17),
    PageFormat::Inches(W("ANSI Super B"), 13, 19),
    PageFormat::Inches(W("ANSI C"), 17, 22),
    PageFormat::Inches(W("ANSI D"), 22, 34),
    PageFormat::Inches(W("ANSI E"), 34, 44),
    PageFormat::Inches(W("ANSI F"), 28, 40),
    PageFormat::Inches(W("US Legal"), 8.5, 14),
    PageFormat::Inches(W("Statement"), 5.5, 8.5),
    PageFormat::Inches(W("Executive"), 7.25, 10.5),
    PageFormat::Inches(W("Folio"), 8.5, 13),
    PageFormat::Metric(W("Quarto"), 215, 275),
    PageFormat::Inches(W("Note"), 8.5, 11),
    PageFormat::Inches(W("Envelope #9"), 3.875, 8.875),
    PageFormat::Inches(W("Envelope #10"), 4.125, 9.5),
    PageFormat::Inches(W("Envelope #11"), 4.5, 10.375),
    PageFormat::Inches(W("Envelope #14"), 5, 11.5),
    PageFormat::Metric(W("Envelope DL"), 110, 220),
    PageFormat::Metric(W("Envelope C5"), 162, 229),
    PageFormat::Metric(W("Envelope C3"), 324, 458),
    PageFormat::Metric(W("Envelope C4"), 229, 324),
    PageFormat::Metric(W("Envelope C6"), 114, 162),
    PageFormat::Metric(W("Envelope C65"), 114, 229),
    PageFormat::Metric(W("Envelope B4"), 250, 353),
    PageFormat::Metric(W("Envelope B5"), 176, 250),
    PageFormat::Metric(W("Envelope B6"), 176, 125),
    PageFormat::Inches(W("Env. Monarch"), 3.875, 7.5),
    PageFormat::Inches(W("Env. Personal"), 3.625, 6),
    PageFormat::Inches(W("18x24"), 18, 24),
    PageFormat::Inches(W("24x36"), 24, 36),
    PageFormat::Inches(W("30x42"), 30, 42),
    PageFormat::Metric(W("Custom size"), 210, 297),
};
