#pragma once

#include "base/types.h"

enum class SettingKind { kNull = -1, kInteger = 0, kText = 1, kReal = 2, kBinary = 4 };

// A length in points, which the user gives in the chosen unit.
inline constexpr uint32_t kSettingLength = 0x02;
// A text that the registry holds as REG_SZ.
inline constexpr uint32_t kSettingPlainString = 0x08;
// A password, which is never stored in the clear.
inline constexpr uint32_t kSettingSecret = 0x10;
// A text whose default is the user's documents folder.
inline constexpr uint32_t kSettingDocumentsFolder = 0x20;

// A text that names a Windows code page by its number, or one of the value names.
inline constexpr uint32_t kSettingCodePage = 0x40;
// A text of page numbers and ranges, such as "1,3,5-12".
inline constexpr uint32_t kSettingPageRanges = 0x80;
// A text that cannot be empty or blank, such as the name of a font.
inline constexpr uint32_t kSettingNotEmpty = 0x100;
// A server's address, which may carry a login as "ftp://ann:secret@host": such a one is kept as a
// password is.
inline constexpr uint32_t kSettingAddress = 0x200;

// Resampling works between these resolutions, in dots per inch.
inline constexpr int32_t kLowestScaleDpi = 50;
inline constexpr int32_t kHighestScaleDpi = 2400;
// Colours are 0x00BBGGRR.
inline constexpr int32_t kHighestColor = 0xFFFFFF;
// The weights that fonts are chosen by.
inline constexpr int32_t kHeaviestFontWeight = 1000;
// "Document.Watermarks.Mode" that puts on the one watermark of the options, which has no name.
inline constexpr int32_t kOneWatermark = 2;
// JPEG quality, in per cent; 0 takes the writer's own.
inline constexpr int32_t kBestJpegQuality = 100;
// A watermark's opacity, in per cent.
inline constexpr int32_t kFullOpacity = 100;
// What a page can hold of a number: the edges of a box, in points, lie between these.
inline constexpr double kLowestWritten = -32767;
inline constexpr double kHighestWritten = 32767;
// A size or a scale below this is written as 0.
inline constexpr double kSmallestWritten = 0.001;

// What becomes of a number outside a setting's range.
enum class RangeUse : uint8_t {
  kAny,
  // An options file that gives it has a bad value: the run could not use it.
  kRefused,
  // The program takes the nearer end, as the window's fields do.
  kClamped,
};

// The numbers that a setting can use, the ends included unless the lowest is left out.
struct SettingsRange {
  RangeUse use = RangeUse::kAny;
  double lowest = 0;
  double highest = 0;
  bool above_lowest = false;

  bool Refuses(double value) const {
    return use == RangeUse::kRefused &&
           (value > highest || value < lowest || (above_lowest && value == lowest));
  }
};

struct SettingsValueName {
  WStringView name;
  int32_t value = 0;
};

// One known setting, with the default of its kind.
struct SettingsSchemaEntry {
  WStringView key;
  SettingKind kind = SettingKind::kNull;
  int32_t integer = 0;
  double real = 0;
  WStringView text = {};
  std::span<const SettingsValueName> value_names = {};
  uint32_t flags = 0;
  SettingsRange range = {};
};

std::span<const SettingsSchemaEntry> SettingsSchema();
