#include "imaging/coders/jbig2/segments/jbig2_halftone.h"

#include <bit>

#include "imaging/coders/jbig2/segments/jbig2_segment.h"

namespace {

// Bitmaps that follow each other in one run of MMR or arithmetic data.
class CPlaneReader {
 public:
  // Both segment types start their flags with the MMR bit and the template.
  CPlaneReader(CByteReader& reader, unsigned flags)
      : params(Jbig2_Bits(flags, 1, 2)),
        reader_(reader),
        mmr_(Jbig2_Bits(flags, 0)),
        decoder_(reader.Rest()),
        contexts_(params.NewContexts()) {}

  ErrCode Read(int64_t width, int64_t height, CJbig2Budget& budget, CJbig2Bitmap* plane) {
    RETURN_IF_FAILED(budget.NewBitmap(width, height, plane));
    if (mmr_) return Jbig2_DecodeGenericMmr(reader_, plane) ? kOk : kErrCodecsCorrupted;
    Jbig2_DecodeGeneric(params, contexts_, decoder_, plane);
    return kOk;
  }

  CJbig2GenericParams params;

 private:
  CByteReader& reader_;
  bool mmr_;
  CMqDecoder decoder_;
  Jbig2Contexts contexts_;
};

// The origin and the vector are in 1/256 pixel.
struct Grid {
  static Grid Read(CByteReader& reader) {
    return {reader.U32(), reader.U32(), reader.I32(), reader.I32(), reader.U16(), reader.U16()};
  }

  // Calls visit(column, row, x, y) with the pixel position of each cell.
  template <typename Visit>
  void ForEachCell(Visit visit) const {
    for (uint32_t row = 0; row < rows; ++row) {
      for (uint32_t column = 0; column < columns; ++column) {
        visit(column, row, (x + row * step_y + column * step_x) >> 8,
              (y + row * step_x - column * step_y) >> 8);
      }
    }
  }

  uint32_t columns, rows;
  int64_t x, y, step_x, step_y;
};

void MarkSkippedCells(const Grid& grid, const CJbig2Bitmap& pattern, const CJbig2Bitmap& region,
                      CJbig2Bitmap* skip) {
  grid.ForEachCell([&](uint32_t column, uint32_t row, int64_t x, int64_t y) {
    if (x + pattern.Width() <= 0 || x >= region.Width() || y + pattern.Height() <= 0 ||
        y >= region.Height()) {
      skip->SetPixel(column, row);
    }
  });
}

// The bits of the gray values, highest first. They are stored Gray-coded (T.88 Annex C).
ErrCode ReadGrayPlanes(CPlaneReader& reader, const Grid& grid, CJbig2Budget& budget,
                       std::span<CJbig2Bitmap> planes) {
  for (size_t i = 0; i < planes.size(); ++i) {
    RETURN_IF_FAILED(reader.Read(grid.columns, grid.rows, budget, &planes[i]));
    if (i > 0) planes[i].XorWith(planes[i - 1]);
  }
  return kOk;
}

}  // namespace

ErrCode Jbig2_DecodePatternDictionary(CByteReader& reader, CJbig2Budget& budget,
                                      CJbig2PatternDictionary* dictionary) {
  const unsigned flags = reader.U8();
  const uint8_t width = reader.U8();
  const uint8_t height = reader.U8();
  const int64_t count = int64_t{reader.U32()} + 1;
  if (!reader.Ok() || width == 0 || height == 0) return kErrCodecsCorrupted;

  CPlaneReader planes(reader, flags);
  planes.params.adaptive[0] = {-width, 0};
  CJbig2Bitmap collective;
  RETURN_IF_FAILED(planes.Read(count * width, height, budget, &collective));
  for (int64_t i = 0; i < count; ++i) {
    CJbig2Bitmap& pattern = dictionary->patterns.emplace_back();
    RETURN_IF_FAILED(budget.NewBitmap(width, height, &pattern));
    pattern.Compose(collective, -i * width, 0, Jbig2Operator::kReplace);
  }
  return kOk;
}

ErrCode Jbig2_DecodeHalftoneRegion(CByteReader& reader, const Jbig2Referred& referred,
                                   CJbig2Budget& budget, CJbig2Bitmap* region) {
  const unsigned flags = reader.U8();
  const Grid grid = Grid::Read(reader);
  if (!reader.Ok() || !referred.patterns) return kErrCodecsCorrupted;
  const std::vector<CJbig2Bitmap>& patterns = referred.patterns->patterns;
  CJbig2Bitmap skip;
  RETURN_IF_FAILED(budget.NewBitmap(grid.columns, grid.rows, &skip));
  RETURN_IF_FAILED(budget.Spend(uint64_t{grid.columns} * grid.rows, patterns[0].Data().size()));

  CPlaneReader plane_reader(reader, flags);
  if (Jbig2_Bits(flags, 3)) {
    MarkSkippedCells(grid, patterns[0], *region, &skip);
    plane_reader.params.skip = &skip;
  }
  std::vector<CJbig2Bitmap> planes(std::bit_width(patterns.size() - 1));
  // Planes that the data does not reach leave the lower bits of each cell's value unset, which
  // still draws the patterns that the planes read choose among.
  const ErrCode read = ReadGrayPlanes(plane_reader, grid, budget, planes);
  if (Err_Failed(read) &&
      (Err_Is(read, ErrCommon::kTooLarge) || planes.empty() || planes.front().Data().empty())) {
    return read;
  }

  const auto op = static_cast<Jbig2Operator>(Jbig2_Bits(flags, 4, 3));
  region->Fill(Jbig2_Bits(flags, 7));
  grid.ForEachCell([&](uint32_t column, uint32_t row, int64_t x, int64_t y) {
    size_t gray = 0;
    for (const CJbig2Bitmap& plane : planes) gray = gray << 1 | plane.Pixel(column, row);
    if (gray < patterns.size()) region->Compose(patterns[gray], x, y, op);
  });
  return Err_Failed(read) ? kWarnCodecsCorrupted : kOk;
}
