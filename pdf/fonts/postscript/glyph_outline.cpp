#include "pdf/fonts/postscript/glyph_outline.h"

#include <algorithm>

#include "pdf/fonts/postscript/charstring_codes.h"

namespace {

using charstring::Op;

constexpr int64_t kFixedOne = 0x10000;
// With the width, they fit the operand stack.
constexpr size_t kMaxStems = (charstring::kMaxOperands - 1) / 2;

int64_t ToFixed(double value) { return RoundCast<int32_t>(value * kFixedOne); }

class CCharstringEncoder {
 public:
  Bytes Encode(const GlyphOutline& outline) {
    WriteFixed(ToFixed(outline.width));
    WriteStems(outline.horizontal_stems, Op::kHStem);
    WriteStems(outline.vertical_stems, Op::kVStem);
    WritePath(outline);
    WriteOperator(Op::kEndChar);
    return std::move(bytes_);
  }

 private:
  void WriteFixed(int64_t value) {
    value = ClampCast<int32_t>(value);
    if (value % kFixedOne == 0) {
      charstring::WriteInteger(writer_, static_cast<int16_t>(value / kFixedOne));
    } else {
      writer_.U8(charstring::kLongNumber);
      writer_.U32(static_cast<uint32_t>(value));
    }
    ++operands_;
  }

  void WriteOperator(Op op) {
    charstring::WriteOperator(writer_, op);
    operands_ = 0;
  }

  void WriteStems(const std::vector<GlyphOutline::Stem>& stems, Op op) {
    const auto low = [](GlyphOutline::Stem stem) { return stem.edge + std::min(stem.width, 0.0); };
    std::vector<GlyphOutline::Stem> kept;
    for (const auto& stem : stems) {
      const bool overlaps = std::ranges::any_of(kept, [&](const auto& other) {
        return low(stem) <= low(other) + std::abs(other.width) &&
               low(other) <= low(stem) + std::abs(stem.width);
      });
      if (!overlaps && kept.size() < kMaxStems) kept.push_back(stem);
    }
    std::ranges::sort(kept, {}, [&](const auto& stem) { return ToFixed(low(stem)); });
    int64_t position = 0;
    for (const auto& stem : kept) {
      WriteFixed(ToFixed(stem.edge) - position);
      WriteFixed(ToFixed(stem.width));
      position = ToFixed(stem.edge) + ToFixed(stem.width);
    }
    if (!kept.empty()) WriteOperator(op);
  }

  // Lines, and curves, that follow each other share an operator.
  void WritePath(const GlyphOutline& outline) {
    using Verb = GlyphOutline::Verb;
    auto point = outline.points.begin();
    int64_t x = 0;
    int64_t y = 0;
    for (size_t i = 0; i < outline.verbs.size(); ++i) {
      const Verb verb = outline.verbs[i];
      const size_t count = verb == Verb::kCurve ? 3 : 1;
      for (size_t k = 0; k < count; ++k, ++point) {
        WriteFixed(ToFixed(point->x) - x);
        WriteFixed(ToFixed(point->y) - y);
        x = ToFixed(point->x);
        y = ToFixed(point->y);
      }
      if (verb == Verb::kMove) {
        WriteOperator(Op::kRMoveTo);
      } else if (i + 1 == outline.verbs.size() || outline.verbs[i + 1] != verb ||
                 operands_ + 2 * count > charstring::kMaxOperands) {
        WriteOperator(verb == Verb::kCurve ? Op::kRRCurveTo : Op::kRLineTo);
      }
    }
  }

  Bytes bytes_;
  CByteWriter writer_{&bytes_};
  size_t operands_ = 0;
};

void AddPoint(GlyphOutline* outline, double dx, double dy) {
  outline->pen = {outline->pen.x + dx, outline->pen.y + dy};
  outline->points.push_back(outline->pen);
}

}  // namespace

void GlyphOutline::MoveBy(double dx, double dy) {
  verbs.push_back(Verb::kMove);
  AddPoint(this, dx, dy);
}

void GlyphOutline::LineBy(double dx, double dy) {
  if (verbs.empty()) MoveBy(0, 0);
  verbs.push_back(Verb::kLine);
  AddPoint(this, dx, dy);
}

void GlyphOutline::CurveBy(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3) {
  if (verbs.empty()) MoveBy(0, 0);
  verbs.push_back(Verb::kCurve);
  AddPoint(this, dx1, dy1);
  AddPoint(this, dx2, dy2);
  AddPoint(this, dx3, dy3);
}

void GlyphOutline::AppendPath(const GlyphOutline& other, Point offset) {
  verbs.insert(verbs.end(), other.verbs.begin(), other.verbs.end());
  for (const Point& point : other.points)
    points.push_back({point.x + offset.x, point.y + offset.y});
}

Bytes Font_EncodeCharstring(const GlyphOutline& outline) {
  return CCharstringEncoder().Encode(outline);
}
