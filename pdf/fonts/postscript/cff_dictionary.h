#pragma once

#include <map>

#include "base/types.h"

enum class CffKey : uint16_t {
  kFamilyName = 3,
  kWeight = 4,
  kFontBBox = 5,
  kBlueValues = 6,
  kOtherBlues = 7,
  kFamilyBlues = 8,
  kFamilyOtherBlues = 9,
  kStdHW = 10,
  kStdVW = 11,
  kCharset = 15,
  kEncoding = 16,
  kCharStrings = 17,
  kPrivate = 18,
  kSubrs = 19,
  kDefaultWidthX = 20,
  kNominalWidthX = 21,
  kIsFixedPitch = 0xC01,
  kItalicAngle = 0xC02,
  kUnderlinePosition = 0xC03,
  kUnderlineThickness = 0xC04,
  kFontMatrix = 0xC07,
  kBlueScale = 0xC09,
  kBlueShift = 0xC0A,
  kBlueFuzz = 0xC0B,
  kStemSnapH = 0xC0C,
  kStemSnapV = 0xC0D,
  kRos = 0xC1E,
  kCidCount = 0xC22,
  kFdArray = 0xC24,
  kFdSelect = 0xC25,
};

struct CffDictionary {
  static CffDictionary Read(ByteSpan data);
  // Offsets take five bytes each, so that the size does not depend on them.
  Bytes Write() const;

  // Empty, and 0, when absent.
  std::span<const double> Get(CffKey key) const;
  double Number(CffKey key, size_t index = 0) const;
  uint32_t Offset(CffKey key, size_t index = 0) const;

  std::map<CffKey, std::vector<double>> entries;
};
