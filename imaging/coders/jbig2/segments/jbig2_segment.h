#pragma once

#include <optional>

#include "base/byte_writer.h"
#include "imaging/coders/jbig2/jbig2_bitmap.h"

// A region's three forms are the intermediate type, plus 2 (immediate) and plus 3 (lossless).
enum class Jbig2SegmentType : uint8_t {
  kSymbolDictionary = 0,
  kTextRegion = 4,
  kImmediateTextRegion = 6,
  kPatternDictionary = 16,
  kHalftoneRegion = 20,
  kGenericRegion = 36,
  kImmediateLosslessGenericRegion = 39,
  kRefinementRegion = 40,
  kPageInformation = 48,
  kEndOfPage = 49,
  kEndOfStripe = 50,
  kEndOfFile = 51,
  kTable = 53,
};

inline constexpr uint8_t kJbig2FileSequential = 0x01;
inline constexpr uint8_t kJbig2FilePageCountUnknown = 0x02;

// A segment header (T.88 7.2).
struct CJbig2Segment {
  static constexpr uint32_t kUnknownLength = 0xFFFFFFFF;

  // Empty when the header is incomplete.
  static std::optional<CJbig2Segment> ParseHeader(CByteReader& reader);
  // With at most four referred-to segments.
  void WriteHeader(CByteWriter& writer) const;

  // The intermediate type for all three forms of a region; otherwise the type.
  Jbig2SegmentType Kind() const;
  bool IsImmediateRegion() const { return Kind() != type; }

  uint32_t number = 0;
  Jbig2SegmentType type = Jbig2SegmentType::kEndOfFile;
  std::vector<uint32_t> referred_to;
  uint32_t page = 0;  // 0: none
  uint32_t data_length = 0;
};

// What the data of every region segment starts with (T.88 7.4.1).
struct Jbig2RegionInfo {
  static constexpr size_t kSize = 17;

  static Jbig2RegionInfo Read(CByteReader& reader);
  void Write(CByteWriter& writer) const;

  Jbig2Box box;
  Jbig2Operator op = Jbig2Operator::kOr;
};

// `count` bits of a flags field, from bit `first` up.
constexpr unsigned Jbig2_Bits(unsigned flags, int first, int count = 1) {
  return flags >> first & ((1u << count) - 1);
}
