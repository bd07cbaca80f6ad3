#include "pdf/writer/metafile/emf_objects.h"

#include <algorithm>

#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "imaging/core/iqv_page.h"
#include "pdf/writer/canvas/canvas.h"
#include "pdf/writer/document/document.h"
#include "pdf/writer/metafile/emf_bitmap.h"

namespace {

constexpr uint32_t kStockBit = 0x80000000;
constexpr uint32_t kPaletteIndexTag = 0x01;
constexpr double kDashUnit = 0.3;
constexpr size_t kMostDashes = 16;
constexpr PdfwSize kHatchCell{8, 8};
constexpr uint32_t kGeometricPen = 0x10000;
constexpr size_t kFaceLength = 32;

enum class PenStyle : uint32_t { kSolid, kDash, kDot, kDashDot, kDashDotDot, kNull, kUser = 7 };
enum class BrushStyle : uint32_t { kSolid, kNull, kHatched };

enum StockObject : uint32_t {
  kNullBrush = 5,
  kWhitePen,
  kBlackPen,
  kNullPen,
  kOemFixedFont = 10,
  kAnsiFixedFont,
  kAnsiVariableFont,
  kSystemFont,
  kDeviceDefaultFont,
  kSystemFixedFont = 16,
  kDefaultGuiFont,
};

std::vector<double> DashesOf(PenStyle style) {
  switch (style) {
    case PenStyle::kDash:
      return {3, 3};
    case PenStyle::kDot:
      return {1, 1};
    case PenStyle::kDashDot:
      return {3, 1, 1, 1};
    case PenStyle::kDashDotDot:
      return {3, 1, 1, 1, 1, 1};
    default:
      return {};
  }
}

CEmfPen ReadPen(CByteReader& fields, bool extended, const EmfColorContext& colors) {
  if (extended) EmfDib::Read(fields);
  const uint32_t flags = fields.U32();
  const auto style = static_cast<PenStyle>(flags & 0xF);
  CEmfPen pen{.is_null = style == PenStyle::kNull, .width = std::abs(1.0 * fields.I32())};
  const uint32_t brush_style = fields.U32();  // in a plain pen, the unused half of the width
  pen.color = colors.Resolve(fields.U32());
  pen.dashes = DashesOf(style);
  if (extended) {
    pen.is_null |= static_cast<BrushStyle>(brush_style) == BrushStyle::kNull;
    if (!(flags & kGeometricPen)) pen.width = 0;
    fields.U32();  // the hatch
    const size_t count = style == PenStyle::kUser ? fields.U32() : 0;
    while (pen.dashes.size() < std::min(count, kMostDashes)) pen.dashes.push_back(fields.U32());
  }
  if (flags & kGeometricPen) {
    pen.cap = std::array{PdfLineCap::kRound, PdfLineCap::kSquare, PdfLineCap::kButt,
                         PdfLineCap::kButt}[flags >> 8 & 3];
    pen.join = std::array{PdfLineJoin::kRound, PdfLineJoin::kBevel, PdfLineJoin::kMiter,
                          PdfLineJoin::kMiter}[flags >> 12 & 3];
  } else if (!pen.dashes.empty()) {
    // Round ends would close the gaps.
    pen.cap = PdfLineCap::kButt;
  }
  for (double& length : pen.dashes) length *= kDashUnit;
  return pen;
}

CEmfBrush ReadBrush(CByteReader& fields, const EmfColorContext& colors) {
  const auto style = static_cast<BrushStyle>(fields.U32());
  CEmfBrush brush{.is_null = style == BrushStyle::kNull, .color = colors.Resolve(fields.U32())};
  const auto hatch = static_cast<PdfHatchStyle>(fields.U32());
  if (style == BrushStyle::kHatched) brush.hatch = hatch;
  return brush;
}

PaletteEntry EntryOf(uint32_t color) {
  return PaletteEntry::Rgb(Wrt_Red(color), Wrt_Green(color), Wrt_Blue(color));
}

CEmfBrush ReadPatternBrush(CByteReader& fields, bool mono, const EmfColorContext& colors,
                           CPdfWriterDocument& document) {
  const bool has_palette_indexes = fields.U32() != 0;
  EmfDib dib = EmfDib::Read(fields);
  dib.has_palette_indexes = has_palette_indexes;
  ImagePagePtr tile = dib.Decode(colors.palette);
  if (mono) {
    IQV_SetPalette(tile.get(),
                   std::array{EntryOf(colors.text_color), EntryOf(colors.background_color)});
  }
  CEmfBrush brush;
  uint32_t count = 0;
  uint32_t image = 0;
  brush.is_null = Err_Failed(IQV_CountColors(tile.get(), nullptr, &count)) ||
                  Err_Failed(IQV_GetPixel(tile.get(), 0, 0, &brush.color));
  if (brush.is_null || count < 2) return brush;
  brush.is_null = Err_Failed(document.AddImage(std::move(tile), &image)) ||
                  Err_Failed(document.CreateImagePattern(image, &brush.pattern.emplace()));
  return brush;
}

CEmfFont ReadFont(CByteReader& fields) {
  CEmfFont font;
  if (const int32_t height = fields.I32()) font.height = height;
  font.width = fields.I32();
  font.escapement = fields.I32();
  fields.I32();  // the orientation
  font.weight = fields.I32();
  font.italic = fields.U8();
  font.underline = fields.U8();
  font.strike_out = fields.U8();
  font.character_set = fields.U8();
  fields.U32();  // precision, quality and pitch
  font.face =
      WString(Str_FromBuffer(Str_FromUtf16Bytes(fields.Take(2 * kFaceLength), ByteOrder::kLittle)));
  return font;
}

EmfPalette ReadPalette(CByteReader& fields) {
  fields.U16();  // the version
  CByteReader entries(fields.Take(4 * fields.U16()), ByteOrder::kLittle);
  EmfPalette palette;
  while (!entries.AtEnd()) palette.push_back(EntryOf(entries.U32()));
  return palette;
}

}  // namespace

uint32_t EmfColorContext::Resolve(uint32_t color) const {
  if (color >> 24 != kPaletteIndexTag || palette.empty()) return color & kImgWhite;
  const PaletteEntry& entry = palette[(color & 0xFFFF) % palette.size()];
  return entry.red | entry.green << 8 | entry.blue << 16;
}

void CEmfPen::Select(CPdfCanvas& canvas, double unit, bool mitered) const {
  canvas.SetLineWidth(width * unit);
  canvas.SetDashArray(dashes, 0);
  canvas.SetStrokeColor(color);
  canvas.SetLineCap(cap);
  canvas.SetLineJoin(mitered ? PdfLineJoin::kMiter : join);
}

void CEmfBrush::Select(CPdfCanvas& canvas, PdfPaint paint, uint32_t background) const {
  uint32_t index = pattern.value_or(0);
  if (pattern || (hatch && Err_Succeeded(canvas.Document().CreateHatchPattern(
                               *hatch, kHatchCell, color, background, &index)))) {
    canvas.SetPatternFill(index, paint, color);
  } else if (paint == PdfPaint::kFill) {
    canvas.SetFillColor(color);
  } else {
    canvas.SetStrokeColor(color);
  }
}

int CEmfFont::AddTo(CPdfWriterDocument& document) const {
  const uint32_t request = weight > 0 ? std::min(weight, 1000) : 400;
  int id = kPdfwNoFont;
  if (Err_Failed(document.Fonts().AddFont(face, request | character_set << 16, italic, &id))) {
    document.Fonts().AddFont(CEmfFont().face, request, italic, &id);
  }
  return id;
}

std::optional<CEmfObject> Emf_CreateObject(const EmfRecord& record, const EmfColorContext& colors,
                                           CPdfWriterDocument& document) {
  CByteReader fields = record.Fields();
  fields.U32();  // the handle
  std::optional<CEmfObject> object;
  switch (record.type) {
    case EmfType::kCreatePen:
    case EmfType::kExtCreatePen:
      object = ReadPen(fields, record.type == EmfType::kExtCreatePen, colors);
      break;
    case EmfType::kCreateBrushIndirect:
      object = ReadBrush(fields, colors);
      break;
    case EmfType::kCreateMonoBrush:
    case EmfType::kCreateDibPatternBrushPt:
      object = ReadPatternBrush(fields, record.type == EmfType::kCreateMonoBrush, colors, document);
      break;
    case EmfType::kExtCreateFontIndirectW:
      object = ReadFont(fields);
      break;
    case EmfType::kCreatePalette:
      object = ReadPalette(fields);
      break;
    default:
      break;
  }
  return fields.Ok() ? object : std::nullopt;
}

std::optional<CEmfObject> Emf_GetStockObject(uint32_t handle) {
  constexpr uint32_t kBrushColors[] = {0xFFFFFF, 0xC0C0C0, 0x808080, 0x404040, 0};
  const uint32_t stock = handle ^ kStockBit;
  if (stock < std::size(kBrushColors)) return CEmfBrush{.color = kBrushColors[stock]};
  switch (stock) {
    case kNullBrush:
      return CEmfBrush{.is_null = true};
    case kWhitePen:
    case kBlackPen:
    case kNullPen:
      return CEmfPen{.is_null = stock == kNullPen, .color = stock == kWhitePen ? kImgWhite : 0};
    case kOemFixedFont:
    case kAnsiFixedFont:
    case kSystemFixedFont:
      return CEmfFont{.face = W("Courier New"), .height = 15};
    case kAnsiVariableFont:
    case kDefaultGuiFont:
      return CEmfFont{.height = -11};
    case kSystemFont:
    case kDeviceDefaultFont:
      return CEmfFont();
    default:
      return std::nullopt;
  }
}
