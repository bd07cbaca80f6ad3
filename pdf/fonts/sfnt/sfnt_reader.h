#pragma once

#include <map>

#include "base/byte_reader.h"

inline constexpr uint32_t kSfntCff = FourCC("CFF ");
inline constexpr uint32_t kSfntCmap = FourCC("cmap");
inline constexpr uint32_t kSfntCvt = FourCC("cvt ");
inline constexpr uint32_t kSfntFpgm = FourCC("fpgm");
inline constexpr uint32_t kSfntGlyf = FourCC("glyf");
inline constexpr uint32_t kSfntHead = FourCC("head");
inline constexpr uint32_t kSfntHhea = FourCC("hhea");
inline constexpr uint32_t kSfntHmtx = FourCC("hmtx");
inline constexpr uint32_t kSfntLoca = FourCC("loca");
inline constexpr uint32_t kSfntMaxp = FourCC("maxp");
inline constexpr uint32_t kSfntName = FourCC("name");
inline constexpr uint32_t kSfntOs2 = FourCC("OS/2");
inline constexpr uint32_t kSfntPost = FourCC("post");
inline constexpr uint32_t kSfntPrep = FourCC("prep");

inline constexpr uint32_t kSfntHintingTables[] = {kSfntCvt, kSfntFpgm, kSfntPrep};

// A 16-bit field of one of the tables with a fixed layout.
struct SfntField {
  uint32_t table;
  uint32_t offset;
};

namespace sfnt {

inline constexpr uint32_t kTrueTypeVersion = 0x00010000;
inline constexpr size_t kHeadSize = 54;
inline constexpr size_t kHheaSize = 36;

inline constexpr SfntField kUnitsPerEm{kSfntHead, 18};
inline constexpr SfntField kXMin{kSfntHead, 36};
inline constexpr SfntField kYMin{kSfntHead, 38};
inline constexpr SfntField kXMax{kSfntHead, 40};
inline constexpr SfntField kYMax{kSfntHead, 42};
inline constexpr SfntField kMacStyle{kSfntHead, 44};
inline constexpr SfntField kLowestRecPpem{kSfntHead, 46};
inline constexpr SfntField kIndexToLocFormat{kSfntHead, 50};
inline constexpr SfntField kAscender{kSfntHhea, 4};
inline constexpr SfntField kDescender{kSfntHhea, 6};
inline constexpr SfntField kLineGap{kSfntHhea, 8};
inline constexpr SfntField kAdvanceWidthMax{kSfntHhea, 10};
inline constexpr SfntField kMinLeftSideBearing{kSfntHhea, 12};
inline constexpr SfntField kMinRightSideBearing{kSfntHhea, 14};
inline constexpr SfntField kXMaxExtent{kSfntHhea, 16};
inline constexpr SfntField kNumberOfHMetrics{kSfntHhea, 34};
inline constexpr SfntField kNumGlyphs{kSfntMaxp, 4};
inline constexpr SfntField kMaxPoints{kSfntMaxp, 6};
inline constexpr SfntField kMaxComponentDepth{kSfntMaxp, 30};
inline constexpr SfntField kAvgCharWidth{kSfntOs2, 2};
inline constexpr SfntField kWeightClass{kSfntOs2, 4};
inline constexpr SfntField kStrikeoutSize{kSfntOs2, 26};
inline constexpr SfntField kStrikeoutPosition{kSfntOs2, 28};
inline constexpr SfntField kFamilyClass{kSfntOs2, 30};
inline constexpr SfntField kWinAscent{kSfntOs2, 74};
inline constexpr SfntField kWinDescent{kSfntOs2, 76};
inline constexpr SfntField kXHeight{kSfntOs2, 86};
inline constexpr SfntField kCapHeight{kSfntOs2, 88};
inline constexpr SfntField kItalicAngle{kSfntPost, 4};
inline constexpr SfntField kItalicAngleFraction{kSfntPost, 6};
inline constexpr SfntField kUnderlinePosition{kSfntPost, 8};
inline constexpr SfntField kUnderlineThickness{kSfntPost, 10};
inline constexpr SfntField kIsFixedPitch{kSfntPost, 14};

}  // namespace sfnt

// The tables of a TrueType or OpenType file, whose bytes must outlive it.
class CSfntReader {
 public:
  static bool IsSfnt(ByteSpan file);

  // `index` chooses in a collection. A table that lies outside the file counts as absent.
  bool Open(ByteSpan file, uint32_t index = 0);

  bool Has(uint32_t tag) const { return tables_.contains(tag); }
  // Empty, and 0, when absent.
  ByteSpan Table(uint32_t tag) const;
  uint16_t Unsigned(SfntField field) const;
  int16_t Signed(SfntField field) const { return static_cast<int16_t>(Unsigned(field)); }
  // Whether head, hhea and maxp are whole, and hmtx is there.
  bool HasBasicTables() const;
  // The PostScript name, or else the full name.
  std::string FontName() const;

 private:
  std::map<uint32_t, ByteSpan> tables_;
};
