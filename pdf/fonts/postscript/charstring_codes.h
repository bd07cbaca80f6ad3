#pragma once

#include "base/byte_writer.h"

// What Type 1 charstrings, Type 2 charstrings and CFF dictionaries have in common.
namespace charstring {

inline constexpr uint8_t kEscape = 12;
inline constexpr uint8_t kShortNumber = 28;  // not in Type 1
inline constexpr uint8_t kFirstNumber = 32;
inline constexpr uint8_t kLongNumber = 255;  // an integer in Type 1, 16.16 in Type 2
inline constexpr uint16_t kEscaped = kEscape << 8;

inline constexpr size_t kMaxOperands = 48;
inline constexpr int kMaxCallDepth = 16;
inline constexpr int kMaxSteps = 0xFFFF;

enum class Op : uint16_t {
  kHStem = 1,
  kVStem = 3,
  kVMoveTo = 4,
  kRLineTo = 5,
  kHLineTo = 6,
  kVLineTo = 7,
  kRRCurveTo = 8,
  kClosePath = 9,
  kCallSubr = 10,
  kReturn = 11,
  kHSbW = 13,
  kEndChar = 14,
  kHStemHm = 18,
  kHintMask = 19,
  kCntrMask = 20,
  kRMoveTo = 21,
  kHMoveTo = 22,
  kVStemHm = 23,
  kRCurveLine = 24,
  kRLineCurve = 25,
  kVVCurveTo = 26,
  kHHCurveTo = 27,
  kCallGSubr = 29,
  kVHCurveTo = 30,
  kHVCurveTo = 31,
  kDotSection = kEscaped | 0,
  kVStem3 = kEscaped | 1,
  kHStem3 = kEscaped | 2,
  kSeac = kEscaped | 6,
  kSbW = kEscaped | 7,
  kDiv = kEscaped | 12,
  kCallOtherSubr = kEscaped | 16,
  kPop = kEscaped | 17,
  kSetCurrentPoint = kEscaped | 33,
  kHFlex = kEscaped | 34,
  kFlex = kEscaped | 35,
  kHFlex1 = kEscaped | 36,
  kFlex1 = kEscaped | 37,
};

// Behind a first byte of kShortNumber, or from 32 to 254.
inline int ReadInteger(uint8_t first, CByteReader& reader) {
  if (first == kShortNumber) return reader.I16();
  if (first <= 246) return first - 139;
  if (first <= 250) return (first - 247) * 256 + reader.U8() + 108;
  return -(first - 251) * 256 - reader.U8() - 108;
}

inline uint16_t ReadOperator(uint8_t first, CByteReader& reader) {
  return first == kEscape ? kEscaped | reader.U8() : first;
}

inline void WriteInteger(CByteWriter& writer, int16_t value) {
  const int magnitude = std::abs(value);
  if (magnitude <= 107) return writer.U8(value + 139);
  if (magnitude <= 1131) return writer.U16(((value > 0 ? 247 : 251) << 8) + magnitude - 108);
  writer.U8(kShortNumber);
  writer.U16(value);
}

template <typename Operator>
void WriteOperator(CByteWriter& writer, Operator op) {
  const auto code = static_cast<uint16_t>(op);
  writer.Unsigned(code, code >= kEscaped ? 2 : 1);
}

}  // namespace charstring
