#include "pdf/fonts/postscript/type2_interpreter.h"

#include "pdf/fonts/postscript/charstring_codes.h"

namespace {

using charstring::Op;

class CType2Interpreter {
 public:
  CType2Interpreter(const Type2Context& context, std::span<const ByteSpan> globals,
                    GlyphOutline* outline)
      : context_(context), globals_(globals), outline_(*outline) {}

  bool Run(ByteSpan code, int depth) {
    CByteReader reader(code);
    while (!reader.AtEnd() && !ended_) {
      if (++steps_ > charstring::kMaxSteps) return false;
      const uint8_t first = reader.U8();
      if (first == charstring::kLongNumber) {
        stack_.push_back(reader.I32() / 65536.0);
      } else if (first >= charstring::kFirstNumber || first == charstring::kShortNumber) {
        stack_.push_back(charstring::ReadInteger(first, reader));
      } else {
        const auto op = static_cast<Op>(charstring::ReadOperator(first, reader));
        if (op == Op::kReturn) break;
        if (!Execute(op, reader, depth)) return false;
      }
    }
    return reader.Ok();
  }

 private:
  size_t Left() const { return stack_.size() - next_; }
  double Take() { return Left() > 0 ? stack_[next_++] : 0; }

  bool Execute(Op op, CByteReader& reader, int depth) {
    if (op == Op::kCallSubr) return Call(context_.subroutines, depth);
    if (op == Op::kCallGSubr) return Call(globals_, depth);
    if (op == Op::kDiv) return Divide();
    TakeWidth(op);
    const bool known = Hint(op, reader) || Move(op) || Draw(op) || Flex(op);
    stack_.clear();
    next_ = 0;
    return known;
  }

  bool Call(std::span<const ByteSpan> subroutines, int depth) {
    if (stack_.empty() || depth >= charstring::kMaxCallDepth) return false;
    const int bias = subroutines.size() < 1240 ? 107 : subroutines.size() < 33900 ? 1131 : 32768;
    const int64_t index = int64_t{ClampCast<int32_t>(stack_.back())} + bias;
    stack_.pop_back();
    return index >= 0 && index < std::ssize(subroutines) && Run(subroutines[index], depth + 1);
  }

  bool Divide() {
    if (stack_.size() < 2 || stack_.back() == 0) return false;
    stack_[stack_.size() - 2] /= stack_.back();
    stack_.pop_back();
    return true;
  }

  // The first operator may have the width as one operand too many.
  void TakeWidth(Op op) {
    if (has_width_) return;
    has_width_ = true;
    const bool takes_one = op == Op::kHMoveTo || op == Op::kVMoveTo;
    const bool given = takes_one ? Left() > 1 : Left() % 2 == 1;
    outline_.width = given ? context_.nominal_width + Take() : context_.default_width;
  }

  void AddStems(std::vector<GlyphOutline::Stem>* stems) {
    for (double position = 0; Left() >= 2; position += stems->back().width) {
      position += Take();
      stems->push_back({position, Take()});
    }
  }

  bool Hint(Op op, CByteReader& reader) {
    switch (op) {
      case Op::kHStem:
      case Op::kHStemHm:
        AddStems(&outline_.horizontal_stems);
        return true;
      case Op::kVStem:
      case Op::kVStemHm:
        AddStems(&outline_.vertical_stems);
        return true;
      case Op::kHintMask:
      case Op::kCntrMask:
        AddStems(&outline_.vertical_stems);
        return reader.Skip(
            DivideRoundingUp(outline_.horizontal_stems.size() + outline_.vertical_stems.size(), 8));
      default:
        return op == Op::kDotSection;
    }
  }

  bool Move(Op op) {
    if (op == Op::kEndChar) {
      ended_ = true;
      if (Left() < 4) return true;
      const GlyphOutline::Point offset{Take(), Take()};
      outline_.composition = {ClampCast<uint8_t>(Take()), ClampCast<uint8_t>(Take()), offset};
      return true;
    }
    if (op != Op::kRMoveTo && op != Op::kHMoveTo && op != Op::kVMoveTo) return false;
    const double dx = op == Op::kVMoveTo ? 0 : Take();
    outline_.MoveBy(dx, op == Op::kHMoveTo ? 0 : Take());
    return true;
  }

  void Line() {
    const double dx = Take();
    outline_.LineBy(dx, Take());
  }

  void Curve() {
    const double d[] = {Take(), Take(), Take(), Take(), Take(), Take()};
    outline_.CurveBy(d[0], d[1], d[2], d[3], d[4], d[5]);
  }

  void AlternatingLines(bool horizontal) {
    for (; Left() > 0; horizontal = !horizontal) {
      const double length = Take();
      outline_.LineBy(horizontal ? length : 0, horizontal ? 0 : length);
    }
  }

  void AlternatingCurves(bool horizontal) {
    for (; Left() >= 4; horizontal = !horizontal) {
      const double d[] = {Take(), Take(), Take(), Take(), Left() == 1 ? Take() : 0};
      if (horizontal) {
        outline_.CurveBy(d[0], 0, d[1], d[2], d[4], d[3]);
      } else {
        outline_.CurveBy(0, d[0], d[1], d[2], d[3], d[4]);
      }
    }
  }

  void ParallelCurves(bool horizontal) {
    for (double across = Left() % 2 ? Take() : 0; Left() >= 4; across = 0) {
      const double d[] = {Take(), Take(), Take(), Take()};
      if (horizontal) {
        outline_.CurveBy(d[0], across, d[1], d[2], d[3], 0);
      } else {
        outline_.CurveBy(across, d[0], d[1], d[2], 0, d[3]);
      }
    }
  }

  bool Draw(Op op) {
    switch (op) {
      case Op::kRLineTo:
        while (Left() >= 2) Line();
        return true;
      case Op::kRRCurveTo:
      case Op::kRCurveLine:
        while (Left() >= 6) Curve();
        if (op == Op::kRCurveLine) Line();
        return true;
      case Op::kRLineCurve:
        while (Left() >= 8) Line();
        Curve();
        return true;
      case Op::kHLineTo:
      case Op::kVLineTo:
        AlternatingLines(op == Op::kHLineTo);
        return true;
      case Op::kHVCurveTo:
      case Op::kVHCurveTo:
        AlternatingCurves(op == Op::kHVCurveTo);
        return true;
      case Op::kHHCurveTo:
      case Op::kVVCurveTo:
        ParallelCurves(op == Op::kHHCurveTo);
        return true;
      default:
        return false;
    }
  }

  bool Flex(Op op) {
    double d[12];
    for (double& operand : d) operand = Take();
    if (op == Op::kHFlex) {
      outline_.CurveBy(d[0], 0, d[1], d[2], d[3], 0);
      outline_.CurveBy(d[4], 0, d[5], -d[2], d[6], 0);
      return true;
    }
    if (op == Op::kHFlex1) {
      outline_.CurveBy(d[0], d[1], d[2], d[3], d[4], 0);
      outline_.CurveBy(d[5], 0, d[6], d[7], d[8], -d[1] - d[3] - d[7]);
      return true;
    }
    if (op == Op::kFlex1) {
      // The curves end level with their start, along the axis on which they move less.
      const double dx = d[0] + d[2] + d[4] + d[6] + d[8];
      const double dy = d[1] + d[3] + d[5] + d[7] + d[9];
      const bool horizontal = std::abs(dx) > std::abs(dy);
      d[11] = horizontal ? -dy : d[10];
      if (!horizontal) d[10] = -dx;
    } else if (op != Op::kFlex) {
      return false;
    }
    outline_.CurveBy(d[0], d[1], d[2], d[3], d[4], d[5]);
    outline_.CurveBy(d[6], d[7], d[8], d[9], d[10], d[11]);
    return true;
  }

  const Type2Context& context_;
  std::span<const ByteSpan> globals_;
  GlyphOutline& outline_;
  std::vector<double> stack_;
  size_t next_ = 0;  // operands are taken from the bottom
  int steps_ = 0;
  bool has_width_ = false;
  bool ended_ = false;
};

}  // namespace

bool Font_InterpretType2(ByteSpan code, const Type2Context& context,
                         std::span<const ByteSpan> global_subroutines, GlyphOutline* outline) {
  return CType2Interpreter(context, global_subroutines, outline).Run(code, 0);
}
