#include <array>

#include "base/byte_writer.h"
#include "base/error_registry.h"
#include "base/text/format.h"
#include "imaging/codecs/metafile/emf_record_type.h"
#include "imaging/codecs/metafile/metafile_check.h"
#include "imaging/codecs/metafile/metafile_record_fields.h"
#include "imaging/codecs/support/format_errors.h"

namespace {

using Fields = CMetafileRecordFields;

using enum EmfType;

// The bytes of each type's fixed fields, with the type and the size.
constexpr std::array<uint16_t, static_cast<size_t>(kLast) + 1> kFixedSizes = {
    8,  88, 28, 28, 28, 28, 28, 32, 32, 16,  16, 16,  16, 16,  20,  20,  12,  12, 12, 12,  12,
    12, 12, 32, 12, 12, 16, 16, 8,  24, 24,  24, 24,  8,  12,  32,  36,  12,  28, 24, 12,  28,
    24, 24, 32, 40, 40, 40, 12, 16, 20, 16,  8,  24,  16, 40,  28,  12,  12,  8,  8,  8,   24,
    24, 24, 8,  8,  12, 8,  8,  12, 32, 40,  28, 28,  16, 100, 108, 128, 140, 76, 80, 104, 60,
    60, 28, 28, 28, 28, 28, 32, 32, 28, 32,  32, 52,  40, 40,  12,  340, 12,  12, 12, 28,  48,
    16, 16, 8,  36, 16, 20, 24, 20, 20, 108, 12, 108, 8,  36,  12,  16,  24,  608};

constexpr uint32_t kStockObject = 0x80000000;
constexpr uint32_t kNoRect = 0x100;           // ETO_NO_RECT
constexpr uint32_t kSmallChars = 0x200;       // ETO_SMALL_CHARS
constexpr uint32_t kPairedAdvances = 0x2000;  // ETO_PDY
constexpr uint32_t kTriangles = 2;            // GRADIENT_FILL_TRIANGLE
constexpr size_t kTextSize = 40;              // EMRTEXT with its rectangle
constexpr size_t kRgnHeaderSize = 32;
constexpr size_t kBytesOffset = 48;
constexpr size_t kRecordsOffset = 52;
constexpr size_t kHandlesOffset = 56;

constexpr ErrCode kErrEmfCorrupted =
    Err_Make(ErrFacilityId::kFormatMetafile, ErrCommon::kFileCorrupted);

const char* CheckPoints(const Fields& r, bool narrow, uint32_t extra_per_point = 0) {
  const uint64_t count = r.U32(24);
  return r.Holds(28, count * ((narrow ? 4 : 8) + extra_per_point))
             ? nullptr
             : "counts more points than it holds";
}

const char* CheckPolyPoints(const Fields& r, bool narrow) {
  const uint64_t polys = r.U32(24);
  const uint64_t points = r.U32(28);
  if (!r.Holds(32, polys * 4 + points * (narrow ? 4 : 8)))
    return "counts more points than it holds";
  uint64_t counted = 0;
  for (uint64_t i = 0; i < polys; ++i) counted += r.U32(32 + i * 4);
  return counted <= points ? nullptr : "gives its figures more points than it holds";
}

// An EMRTEXT at `at`; `rect` for the forms that always hold its rectangle.
const char* CheckText(const Fields& r, size_t at, size_t char_size, bool rect) {
  const uint64_t chars = r.U32(at + 8);
  const uint32_t options = r.U32(at + 16);
  const bool has_rect = rect || !(options & kNoRect);
  const size_t dx_at = at + (has_rect ? 36 : 20);
  if (!r.Holds(at, dx_at + 4 - at)) return "is shorter than its fields";
  if (!r.Holds(r.U32(at + 12), chars * char_size)) return "holds a string that runs past its end";
  const uint64_t advances = chars * 4 * (options & kPairedAdvances ? 2 : 1);
  return chars == 0 || r.Holds(r.U32(dx_at), advances) ? nullptr
                                                       : "holds advances that run past its end";
}

const char* CheckPolyText(const Fields& r, size_t char_size) {
  const uint64_t strings = r.U32(36);
  if (!r.Holds(40, strings * kTextSize)) return "counts more strings than it holds";
  for (uint64_t i = 0; i < strings; ++i) {
    if (const char* why = CheckText(r, 40 + i * kTextSize, char_size, true)) return why;
  }
  return nullptr;
}

const char* CheckSmallText(const Fields& r) {
  const uint64_t chars = r.U32(16);
  const uint32_t options = r.U32(20);
  const size_t at = options & kNoRect ? 36 : 52;
  return r.Holds(at, chars * (options & kSmallChars ? 1 : 2))
             ? nullptr
             : "holds a string that runs past its end";
}

// A bitmap given by the offsets and sizes of its header and bits, which follow each other from
// `at`.
const char* CheckBitmap(const Fields& r, size_t at, uint32_t usage, uint32_t rows = 0) {
  const uint32_t info_size = r.U32(at + 4);
  if (info_size == 0) return nullptr;  // no bitmap: the record paints with a pattern alone
  const uint32_t bits_size = r.U32(at + 12);
  if (!r.Holds(r.U32(at), info_size) || !r.Holds(r.U32(at + 8), bits_size)) {
    return "holds a bitmap that runs past its end";
  }
  return Metafile_CheckDib(r.Span(r.U32(at), info_size), bits_size, usage, rows);
}

const char* CheckRegion(const Fields& r, size_t size_at, size_t data_at) {
  const uint64_t size = r.U32(size_at);
  if (size == 0) return nullptr;
  if (!r.Holds(data_at, size)) return "holds a region that runs past its end";
  const uint64_t rects = r.U32(data_at + 8);
  return r.U32(data_at) >= kRgnHeaderSize && r.U32(data_at) <= size &&
                 kRgnHeaderSize + rects * 16 <= size
             ? nullptr
             : "holds a region whose rectangles run past it";
}

const char* CheckGradient(const Fields& r) {
  const uint64_t vertices = r.U32(24);
  const uint64_t shapes = r.U32(28);
  const uint32_t mode = r.U32(32);
  if (mode > kTriangles) return "fills a gradient of no known kind";
  const uint64_t corners = mode == kTriangles ? 3 : 2;
  const uint64_t shapes_at = 36 + vertices * 16;
  if (!r.Holds(36, vertices * 16 + shapes * corners * 4))
    return "counts more corners than it holds";
  for (uint64_t i = 0; i < shapes * corners; ++i) {
    if (r.U32(shapes_at + i * 4) >= vertices) return "names a corner that it does not hold";
  }
  return nullptr;
}

const char* CheckSized(const Fields& r, size_t size_at, size_t data_at, size_t second_at = 0) {
  const uint64_t size = uint64_t{r.U32(size_at)} + (second_at ? r.U32(second_at) : 0);
  return r.Holds(data_at, size) ? nullptr : "holds data that runs past its end";
}

// Whether an object index names a stock object or a place in the table of `handles`.
const char* CheckUsedHandle(uint32_t index, uint32_t handles) {
  return index & kStockObject || index < handles ? nullptr : "names an object outside its table";
}

const char* CheckNewHandle(uint32_t index, uint32_t handles) {
  return index != 0 && index < handles ? nullptr : "makes an object outside its table";
}

const char* CheckHandles(EmfType type, const Fields& r, uint32_t handles) {
  switch (type) {
    case kCreatePen:
    case kCreateBrushIndirect:
    case kCreatePalette:
    case kExtCreateFontIndirectW:
    case kCreateMonoBrush:
    case kCreateDibPatternBrushPt:
    case kExtCreatePen:
    case kCreateColorSpace:
    case kCreateColorSpaceW:
      return CheckNewHandle(r.U32(8), handles);
    case kSelectObject:
    case kDeleteObject:
    case kSelectPalette:
    case kSetPaletteEntries:
    case kResizePalette:
    case kSetColorSpace:
    case kDeleteColorSpace:
    case kColorCorrectPalette:
      return CheckUsedHandle(r.U32(8), handles);
    case kFillRgn:
    case kFrameRgn:
      return CheckUsedHandle(r.U32(28), handles);
    default:
      return nullptr;
  }
}

const char* CheckVariable(EmfType type, const Fields& r) {
  if (type >= kPolyBezier && type <= kPolylineTo) return CheckPoints(r, false);
  if (type >= kPolyBezier16 && type <= kPolylineTo16) return CheckPoints(r, true);
  switch (type) {
    case kHeader:
      return r.Holds(r.U32(64), uint64_t{r.U32(60)} * 2) &&
                     (r.Size() < 100 || r.Holds(r.U32(92), r.U32(88)))
                 ? nullptr
                 : "holds a description that runs past its header";
    case kPolyPolyline:
    case kPolyPolygon:
      return CheckPolyPoints(r, false);
    case kPolyPolyline16:
    case kPolyPolygon16:
      return CheckPolyPoints(r, true);
    case kPolyDraw:
      return CheckPoints(r, false, 1);
    case kPolyDraw16:
      return CheckPoints(r, true, 1);
    case kEof:
      return r.U32(8) == 0 || r.Holds(r.U32(12), uint64_t{r.U32(8)} * 4)
                 ? nullptr
                 : "holds a palette that runs past its end";
    case kCreatePalette:
      return r.Holds(16, uint64_t{r.U16(14)} * 4) ? nullptr : "counts more colours than it holds";
    case kSetPaletteEntries:
      return r.Holds(20, uint64_t{r.U32(16)} * 4) ? nullptr : "counts more colours than it holds";
    case kGdiComment:
      return CheckSized(r, 8, 12);
    case kFillRgn:
    case kFrameRgn:
      return CheckRegion(r, 24, type == kFillRgn ? 32 : 40);
    case kInvertRgn:
    case kPaintRgn:
      return CheckRegion(r, 24, 28);
    case kExtSelectClipRgn:
      return CheckRegion(r, 8, 16);
    case kBitBlt:
    case kStretchBlt:
    case kAlphaBlend:
    case kTransparentBlt:
      return CheckBitmap(r, 84, r.U32(80));
    case kMaskBlt: {
      const char* why = CheckBitmap(r, 84, r.U32(80));
      return why ? why : CheckBitmap(r, 112, r.U32(108));
    }
    case kPlgBlt: {
      const char* why = CheckBitmap(r, 96, r.U32(92));
      return why ? why : CheckBitmap(r, 124, r.U32(120));
    }
    case kSetDiBitsToDevice:
      return CheckBitmap(r, 48, r.U32(64), r.U32(72));
    case kStretchDiBits:
      return CheckBitmap(r, 48, r.U32(64));
    case kCreateMonoBrush:
    case kCreateDibPatternBrushPt:
      return CheckBitmap(r, 16, r.U32(12));
    case kExtCreatePen: {
      if (!r.Holds(52, uint64_t{r.U32(48)} * 4)) return "counts more dashes than it holds";
      return CheckBitmap(r, 12, 0);
    }
    case kExtTextOutA:
    case kExtTextOutW:
      return CheckText(r, 36, type == kExtTextOutA ? 1 : 2, false);
    case kPolyTextOutA:
    case kPolyTextOutW:
      return CheckPolyText(r, type == kPolyTextOutA ? 1 : 2);
    case kSmallTextOut:
      return CheckSmallText(r);
    case kGlsRecord:
      return CheckSized(r, 8, 12);
    case kGlsBoundedRecord:
      return CheckSized(r, 24, 28);
    case kDrawEscape:
    case kExtEscape:
      return CheckSized(r, 12, 16);
    case kNamedEscape:
    case kSetIcmProfileA:
    case kSetIcmProfileW:
      return CheckSized(r, 12, 20, 16);
    case kColorMatchToTargetW:
      return CheckSized(r, 16, 24, 20);
    case kSetLinkedUfis:
      return r.Holds(12, uint64_t{r.U32(8)} * 8) ? nullptr : "counts more fonts than it holds";
    case kGradientFill:
      return CheckGradient(r);
    default:
      return nullptr;
  }
}

const char* CheckRecord(EmfType type, const Fields& r, uint32_t handles) {
  if (type <= kLast && r.Size() < kFixedSizes[static_cast<size_t>(type)])
    return "is shorter than its fields";
  if (const char* why = CheckVariable(type, r)) return why;
  return CheckHandles(type, r, handles);
}

ErrCode Refuse(uint32_t index, EmfType type, size_t at, std::string_view why) {
  return Err_FailWith(kErrEmfCorrupted, Str_FormatA("its record %u (of type %u, at byte %u) %s",
                                                    index, static_cast<uint32_t>(type), at, why));
}

}  // namespace

ErrCode Metafile_CheckEmf(ByteSpan file, Bytes* playable) {
  playable->clear();
  CByteReader reader(file, ByteOrder::kLittle);
  const uint32_t header_type = reader.U32();
  const uint32_t header_size = reader.U32();
  if (header_type != static_cast<uint32_t>(kHeader) ||
      header_size < kFixedSizes[static_cast<size_t>(kHeader)] || header_size > file.size()) {
    return Err_FailWith(kErrEmfCorrupted, "its header is cut short");
  }
  const Fields header(file.first(header_size));
  const uint32_t handles = header.U16(kHandlesOffset);
  const bool whole = header.U32(kBytesOffset) <= file.size();
  Bytes kept;
  uint32_t count = 0;
  bool ended = false;
  for (size_t at = 0;;) {
    CByteReader head(file.subspan(at), ByteOrder::kLittle);
    const auto type = static_cast<EmfType>(head.U32());
    const uint32_t size = head.U32();
    if (!head.Ok() || size > file.size() - at) {
      break;  // cut inside the record: play what came before it
    }
    if (size < 8) return Refuse(count, type, at, "gives itself no size");
    const Fields fields(file.subspan(at, size));
    if (const char* why = CheckRecord(type, fields, handles)) return Refuse(count, type, at, why);
    kept.insert(kept.end(), file.begin() + at, file.begin() + at + size);
    ++count;
    at += size;
    if (type == kEof) {
      ended = true;
      break;
    }
  }
  CByteWriter out(&kept, ByteOrder::kLittle);
  if (!ended) {
    const uint32_t end[] = {static_cast<uint32_t>(kEof), 20, 0, 16,
                            20};  // no palette, then the record's own size
    for (const uint32_t field : end) out.U32(field);
    ++count;
  }
  out.Patch(kBytesOffset, kept.size(), 4);
  out.Patch(kRecordsOffset, count, 4);
  *playable = std::move(kept);
  return whole && ended ? kOk : kWarnFormatCorrupted;
}
