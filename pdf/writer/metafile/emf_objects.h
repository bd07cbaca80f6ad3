#pragma once

#include <memory>
#include <variant>

#include "imaging/core/image_types.h"
#include "pdf/writer/canvas/canvas_state.h"
#include "pdf/writer/metafile/emf_records.h"

class CPdfCanvas;
class CPdfWriterDocument;
enum class PdfHatchStyle : uint32_t;
enum class PdfPaint;

using EmfPalette = std::vector<PaletteEntry>;

struct CEmfPen {
  bool is_null = false;
  double width = 0;  // logical units; 0 is a hairline
  uint32_t color = 0;
  PdfLineCap cap = PdfLineCap::kRound;
  PdfLineJoin join = PdfLineJoin::kRound;
  std::vector<double> dashes;  // points

  // `unit` is the size of a logical unit.
  void Select(CPdfCanvas& canvas, double unit, bool mitered) const;
};

struct CEmfBrush {
  bool is_null = false;
  uint32_t color = 0xFFFFFF;
  std::optional<PdfHatchStyle> hatch;
  std::optional<uint32_t> pattern;  // of the document

  // `background` shows between the lines of a hatch, unless it is kPdfwNoColor.
  void Select(CPdfCanvas& canvas, PdfPaint paint, uint32_t background) const;
};

struct CEmfFont {
  WString face = W("Arial");
  int32_t height = 16;  // of a cell or, when negative, of the em
  int32_t width = 0;
  int32_t escapement = 0;  // tenths of a degree
  int32_t weight = 0;
  bool italic = false;
  bool underline = false;
  bool strike_out = false;
  uint8_t character_set = 0;

  // Arial stands in for a face that cannot be used; kPdfwNoFont when that fails too.
  int AddTo(CPdfWriterDocument& document) const;
};

// What the colours of a new object depend on.
struct EmfColorContext {
  std::span<const PaletteEntry> palette;
  uint32_t text_color = 0;
  uint32_t background_color = 0;

  // As 0x00BBGGRR, also when it is given as an index.
  uint32_t Resolve(uint32_t color) const;
};

using CEmfObject = std::variant<CEmfPen, CEmfBrush, CEmfFont, EmfPalette>;

// Nothing for a damaged record, or one that creates no object.
std::optional<CEmfObject> Emf_CreateObject(const EmfRecord& record, const EmfColorContext& colors,
                                           CPdfWriterDocument& document);
std::optional<CEmfObject> Emf_GetStockObject(uint32_t handle);
