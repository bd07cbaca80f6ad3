#include <algorithm>
#include <vector>

#include "base/byte_writer.h"
#include "base/error_registry.h"
#include "base/text/format.h"
#include "imaging/codecs/metafile/metafile_check.h"
#include "imaging/codecs/metafile/metafile_record_fields.h"
#include "imaging/codecs/support/format_errors.h"

namespace {

using Fields = CMetafileRecordFields;

// The functions, in the format's own words, whose fields the system reads beyond the fixed ones.
enum WmfFunction : uint16_t {
  kEof = 0x0000,
  kSetPalEntries = 0x0037,
  kCreatePalette = 0x00F7,
  kInvertRegion = 0x012A,
  kPaintRegion = 0x012B,
  kSelectClipRegion = 0x012C,
  kSelectObject = 0x012D,
  kDibCreatePatternBrush = 0x0142,
  kDeleteObject = 0x01F0,
  kCreatePatternBrush = 0x01F9,
  kFillRegion = 0x0228,
  kSelectPalette = 0x0234,
  kCreatePenIndirect = 0x02FA,
  kCreateFontIndirect = 0x02FB,
  kCreateBrushIndirect = 0x02FC,
  kPolygon = 0x0324,
  kPolyline = 0x0325,
  kFrameRegion = 0x0429,
  kAnimatePalette = 0x0436,
  kTextOut = 0x0521,
  kPolyPolygon = 0x0538,
  kEscape = 0x0626,
  kCreateRegion = 0x06FF,
  kBitBlt = 0x0922,
  kDibBitBlt = 0x0940,
  kExtTextOut = 0x0A32,
  kStretchBlt = 0x0B23,
  kDibStretchBlt = 0x0B41,
  kSetDibToDev = 0x0D33,
  kStretchDib = 0x0F43,
};

constexpr size_t kHeaderSize = 18;
constexpr uint16_t kHeaderWords = 9;
constexpr size_t kSizeOffset = 6;
constexpr size_t kObjectsOffset = 10;
constexpr size_t kMaxRecordOffset = 12;
constexpr size_t kParams = 6;  // behind the size and the function
constexpr uint32_t kEndWords = 3;
constexpr uint16_t kClippedOrOpaque = 0x0006;  // ETO_OPAQUE | ETO_CLIPPED: a rectangle follows
constexpr uint64_t kMostPixels = uint64_t{1} << 28;

// Records of fixed fields, whose number of words the function's high byte gives.
constexpr uint16_t kFixedFunctions[] = {
    0x0035, 0x0102, 0x0103, 0x0104, 0x0105, 0x0106, 0x0107, 0x0108, 0x0127, 0x012A, 0x012B, 0x012C,
    0x012D, 0x012E, 0x0139, 0x0149, 0x01F0, 0x001E, 0x0201, 0x0209, 0x020A, 0x020B, 0x020C, 0x020D,
    0x020E, 0x020F, 0x0211, 0x0213, 0x0214, 0x0220, 0x0228, 0x0231, 0x0234, 0x0410, 0x0412, 0x0415,
    0x0416, 0x0418, 0x0419, 0x041B, 0x041F, 0x0429, 0x0548, 0x061C, 0x061D, 0x0817, 0x081A, 0x0830};
// Object records whose fields outnumber their high byte.
constexpr std::pair<uint16_t, uint32_t> kObjectWords[] = {{kCreatePenIndirect, 5},
                                                          {kCreateBrushIndirect, 4},
                                                          {kCreateFontIndirect, 9},
                                                          {kFrameRegion, 4},
                                                          {kFillRegion, 2}};

constexpr ErrCode kErrWmfCorrupted =
    Err_Make(ErrFacilityId::kFormatMetafile, ErrCommon::kFileCorrupted);

uint64_t Words(uint64_t bytes) { return (bytes + 1) / 2; }

bool HoldsWords(const Fields& r, uint64_t words) { return r.Holds(kParams, words * 2); }

const char* CheckBitmap16(const Fields& r, size_t at, size_t reserved) {
  const int16_t width = r.I16(at + 2);
  const int16_t height = r.I16(at + 4);
  const int16_t width_bytes = r.I16(at + 6);
  const ByteSpan planes_and_bits = r.Span(at + 8, 2);
  const uint64_t depth =
      planes_and_bits.empty() ? 0 : uint64_t{planes_and_bits[0]} * planes_and_bits[1];
  if (width <= 0 || height <= 0 || depth == 0 ||
      uint64_t(width_bytes) * 8 < uint64_t(width) * depth) {
    return "holds a bitmap of no valid size or depth";
  }
  if (uint64_t(width) * uint64_t(height) > kMostPixels)
    return "holds a bitmap larger than the program plays";
  return r.Holds(at + 10 + reserved, uint64_t(width_bytes) * uint64_t(height))
             ? nullptr
             : "holds fewer bitmap rows than it draws";
}

const char* CheckPackedDib(const Fields& r, size_t at, uint32_t usage, uint32_t rows = 0) {
  const ByteSpan dib = r.Span(at, r.Size() > at ? r.Size() - at : 0);
  const size_t info = Metafile_DibInfoSize(dib, usage);
  if (info == 0) return "holds a bitmap header that does not fit its place";
  return Metafile_CheckDib(dib.first(info), dib.size() - info, usage, rows);
}

const char* CheckRegion(const Fields& r) {
  constexpr size_t kScans = kParams + 22;
  if (!HoldsWords(r, 11)) return "is shorter than its fields";
  const uint64_t scans = static_cast<uint16_t>(r.I16(kParams + 10));
  size_t at = kScans;
  for (uint64_t i = 0; i < scans; ++i) {
    const uint64_t coordinates = r.U16(at);
    if (!r.Holds(at, (4 + coordinates) * 2)) return "holds a region whose scans run past it";
    at += (4 + coordinates) * 2;
  }
  return nullptr;
}

const char* CheckPolyPolygon(const Fields& r) {
  const uint64_t polygons = r.U16(kParams);
  if (!HoldsWords(r, 1 + polygons)) return "counts more figures than it holds";
  uint64_t points = 0;
  for (uint64_t i = 0; i < polygons; ++i) points += r.U16(kParams + 2 + i * 2);
  return HoldsWords(r, 1 + polygons + points * 2) ? nullptr : "counts more points than it holds";
}

const char* CheckVariable(uint16_t function, const Fields& r, uint32_t words) {
  switch (function) {
    case kPolygon:
    case kPolyline: {
      const int16_t points = r.I16(kParams);
      return points >= 0 && HoldsWords(r, 1 + 2 * uint64_t(points))
                 ? nullptr
                 : "counts more points than it holds";
    }
    case kPolyPolygon:
      return CheckPolyPolygon(r);
    case kTextOut: {
      const int16_t chars = r.I16(kParams);
      return chars >= 0 && HoldsWords(r, 3 + Words(uint64_t(chars)))
                 ? nullptr
                 : "holds a string that runs past its end";
    }
    case kExtTextOut: {
      const int16_t chars = r.I16(kParams + 4);
      const uint64_t rect = r.U16(kParams + 6) & kClippedOrOpaque ? 4 : 0;
      return chars >= 0 && HoldsWords(r, 4 + rect + Words(uint64_t(chars)))
                 ? nullptr
                 : "holds a string that runs past its end";
    }
    case kEscape:
      return HoldsWords(r, 2 + Words(r.U16(kParams + 2))) ? nullptr
                                                          : "holds data that runs past its end";
    case kCreatePalette:
    case kSetPalEntries:
    case kAnimatePalette:
      return HoldsWords(r, 2 + 2 * uint64_t{r.U16(kParams + 2)})
                 ? nullptr
                 : "counts more colours than it holds";
    case kCreateRegion:
      return CheckRegion(r);
    case kBitBlt:
      return words == 12 ? nullptr : CheckBitmap16(r, kParams + 16, 0);
    case kStretchBlt:
      return words == 14 ? nullptr : CheckBitmap16(r, kParams + 20, 0);
    case kCreatePatternBrush:
      return CheckBitmap16(r, kParams, 18);
    case kDibBitBlt:
      return words == 12 ? nullptr : CheckPackedDib(r, kParams + 16, 0);
    case kDibStretchBlt:
      return words == 14 ? nullptr : CheckPackedDib(r, kParams + 20, 0);
    case kStretchDib:
      return CheckPackedDib(r, kParams + 22, r.U16(kParams + 4));
    case kSetDibToDev:
      return CheckPackedDib(r, kParams + 18, r.U16(kParams), r.U16(kParams + 2));
    case kDibCreatePatternBrush:
      return CheckPackedDib(r, kParams + 4, r.U16(kParams + 2));
    default:
      return nullptr;
  }
}

const char* CheckFixed(uint16_t function, const Fields& r) {
  for (const auto& [object, words] : kObjectWords) {
    if (function == object) return HoldsWords(r, words) ? nullptr : "is shorter than its fields";
  }
  if (std::ranges::find(kFixedFunctions, function) == std::end(kFixedFunctions)) return nullptr;
  return HoldsWords(r, function >> 8) ? nullptr : "is shorter than its fields";
}

bool MakesObject(uint16_t function) {
  constexpr uint16_t kMakers[] = {kCreatePalette,      kCreatePatternBrush,  kCreatePenIndirect,
                                  kCreateFontIndirect, kCreateBrushIndirect, kDibCreatePatternBrush,
                                  kCreateRegion};
  return std::ranges::find(kMakers, function) != std::end(kMakers);
}

// The objects that a record uses, by their places in the table.
std::vector<uint16_t> UsedObjects(uint16_t function, const Fields& r) {
  switch (function) {
    case kSelectObject:
    case kDeleteObject:
    case kSelectPalette:
    case kSelectClipRegion:
    case kInvertRegion:
    case kPaintRegion:
      return {r.U16(kParams)};
    case kFillRegion:
    case kFrameRegion:
      return {r.U16(kParams), r.U16(kParams + 2)};
    default:
      return {};
  }
}

// The table of objects, as the player fills it: a new object takes the first free place.
class CObjectTable {
 public:
  explicit CObjectTable(uint16_t size) : used_(size) {}

  const char* Play(uint16_t function, const Fields& r) {
    for (const uint16_t index : UsedObjects(function, r)) {
      if (index >= used_.size()) return "names an object outside its table";
    }
    if (function == kDeleteObject) used_[r.U16(kParams)] = false;
    if (!MakesObject(function)) return nullptr;
    const auto free = std::ranges::find(used_, false);
    if (free == used_.end()) return "makes more objects than its table holds";
    *free = true;
    return nullptr;
  }

 private:
  std::vector<bool> used_;
};

// The pieces of an enhanced metafile that a comment of each escape carries, in order.
void TakeEmbeddedPiece(const Fields& r, Bytes* embedded) {
  constexpr uint16_t kComment = 0x000F;          // MFCOMMENT
  constexpr uint32_t kEmbeddedKey = 0x43464D57;  // "WMFC"
  constexpr size_t kCommentStart = kParams + 4;
  constexpr size_t kPieceHeader = 34;
  if (r.U16(kParams) != kComment || r.U32(kCommentStart) != kEmbeddedKey) return;
  const uint32_t size = r.U32(kCommentStart + 22);
  AppendBytes(embedded, r.Span(kCommentStart + kPieceHeader, size));
}

ErrCode Refuse(uint32_t index, uint16_t function, size_t at, std::string_view why) {
  return Err_FailWith(
      kErrWmfCorrupted,
      Str_FormatA("its record %u (of function 0x%04X, at byte %u) %s", index, function, at, why));
}

}  // namespace

ErrCode Metafile_CheckWmf(ByteSpan records, Bytes* playable, Bytes* embedded) {
  playable->clear();
  embedded->clear();
  const Fields header(records.first(std::min(records.size(), kHeaderSize)));
  if (records.size() < kHeaderSize || header.U16(2) != kHeaderWords) {
    return Err_FailWith(kErrWmfCorrupted, "its header is cut short");
  }
  CObjectTable objects(header.U16(kObjectsOffset));
  Bytes kept = ToBytes(records.first(kHeaderSize));
  Bytes pieces;
  uint32_t most_words = kEndWords;
  bool ended = false;
  ErrCode refused = kOk;
  for (size_t at = kHeaderSize, count = 0; !ended; ++count) {
    CByteReader head(records.subspan(at), ByteOrder::kLittle);
    const uint32_t words = head.U32();
    const uint16_t function = head.U16();
    if (!head.Ok() || uint64_t{words} * 2 > records.size() - at) break;  // play what came before
    if (words < kEndWords) {
      refused = Refuse(count, function, at, "gives itself no size");
      break;
    }
    const Fields fields(records.subspan(at, uint64_t{words} * 2));
    const char* why = CheckFixed(function, fields);
    if (!why) why = CheckVariable(function, fields, words);
    if (!why) why = objects.Play(function, fields);
    if (why) {
      refused = Refuse(count, function, at, why);
      break;
    }
    if (function == kEscape) TakeEmbeddedPiece(fields, &pieces);
    ended = function == kEof;
    if (ended) break;
    kept.insert(kept.end(), records.begin() + at, records.begin() + at + fields.Size());
    most_words = std::max(most_words, words);
    at += fields.Size();
  }
  // The system plays a whole embedded file in place of the records, which then only stand in
  // for it, as their bitmaps without rows do.
  if (!pieces.empty()) {
    Bytes checked;
    const ErrCode code = Metafile_CheckEmf(pieces, &checked);
    if (code == kOk) {
      *embedded = std::move(checked);
      return kOk;
    }
    if (Err_Succeeded(refused)) refused = Err_Failed(code) ? code : kErrWmfCorrupted;
  }
  RETURN_IF_FAILED(refused);
  CByteWriter out(&kept, ByteOrder::kLittle);
  out.U32(kEndWords);
  out.U16(kEof);
  out.Patch(kSizeOffset, kept.size() / 2, 4);
  out.Patch(kMaxRecordOffset, most_words, 4);
  *playable = std::move(kept);
  return ended ? kOk : kWarnFormatCorrupted;
}
