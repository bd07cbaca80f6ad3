#include "pdf/fonts/postscript/type1_interpreter.h"

#include "pdf/fonts/postscript/charstring_codes.h"

namespace {

using charstring::Op;
using Point = GlyphOutline::Point;

enum class OtherSubr { kEndFlex = 0, kStartFlex = 1 };

// A reference point and two curves.
constexpr size_t kFlexPoints = 7;

class CType1Interpreter {
 public:
  CType1Interpreter(const std::map<int, Bytes>& subroutines, GlyphOutline* outline)
      : subroutines_(subroutines), outline_(*outline) {}

  bool Run(ByteSpan code, int depth) {
    for (CByteReader reader(code); !reader.AtEnd() && !ended_;) {
      if (++steps_ > charstring::kMaxSteps) return false;
      const uint8_t first = reader.U8();
      if (first >= charstring::kFirstNumber) {
        stack_.push_back(first == charstring::kLongNumber ? reader.I32()
                                                          : charstring::ReadInteger(first, reader));
        continue;
      }
      const auto op = static_cast<Op>(charstring::ReadOperator(first, reader));
      if (op == Op::kReturn) return true;
      if (!Execute(op, depth)) return false;
    }
    return true;
  }

 private:
  static double Pop(std::vector<double>& stack) {
    if (stack.empty()) return 0;
    const double top = stack.back();
    stack.pop_back();
    return top;
  }

  bool Execute(Op op, int depth) {
    switch (op) {
      case Op::kCallSubr: {
        const auto found = subroutines_.find(ClampCast<int>(Pop(stack_)));
        return found != subroutines_.end() && depth < charstring::kMaxCallDepth &&
               Run(found->second, depth + 1);
      }
      case Op::kDiv: {
        const double divisor = Pop(stack_);
        if (divisor == 0) return false;
        stack_.push_back(Pop(stack_) / divisor);
        return true;
      }
      case Op::kCallOtherSubr:
        return CallOtherSubr();
      case Op::kPop:
        stack_.push_back(Pop(results_));
        return true;
      default:
        stack_.resize(6);
        const bool known = Describe(op, stack_.data()) || Draw(op, stack_.data());
        stack_.clear();
        return known;
    }
  }

  // Hands the arguments back as the results, which is what hint replacement expects.
  bool CallOtherSubr() {
    const auto number = static_cast<OtherSubr>(ClampCast<int>(Pop(stack_)));
    results_.clear();
    for (auto count = ClampCast<size_t>(Pop(stack_)); count > 0 && !stack_.empty(); --count) {
      results_.push_back(Pop(stack_));
    }
    if (number == OtherSubr::kStartFlex) flex_.emplace();
    if (number != OtherSubr::kEndFlex) return true;
    if (!flex_ || flex_->size() != kFlexPoints) return false;
    const std::vector<Point>& p = *flex_;
    outline_.CurveBy(p[0].x + p[1].x, p[0].y + p[1].y, p[2].x, p[2].y, p[3].x, p[3].y);
    outline_.CurveBy(p[4].x, p[4].y, p[5].x, p[5].y, p[6].x, p[6].y);
    flex_.reset();
    return true;
  }

  bool Describe(Op op, const double* d) {
    const int stem_count = op == Op::kHStem3 || op == Op::kVStem3 ? 3 : 1;
    switch (op) {
      case Op::kHSbW:
      case Op::kSbW:
        outline_.pen = side_bearing_ = {d[0], op == Op::kSbW ? d[1] : 0};
        outline_.width = op == Op::kSbW ? d[2] : d[1];
        return true;
      case Op::kHStem:
      case Op::kHStem3:
        for (int i = 0; i < stem_count; ++i) {
          outline_.horizontal_stems.push_back({side_bearing_.y + d[2 * i], d[2 * i + 1]});
        }
        return true;
      case Op::kVStem:
      case Op::kVStem3:
        for (int i = 0; i < stem_count; ++i) {
          outline_.vertical_stems.push_back({side_bearing_.x + d[2 * i], d[2 * i + 1]});
        }
        return true;
      case Op::kSeac:
        outline_.composition = {ClampCast<uint8_t>(d[3]),
                                ClampCast<uint8_t>(d[4]),
                                {side_bearing_.x + d[1] - d[0], d[2]}};
        [[fallthrough]];
      case Op::kEndChar:
        ended_ = true;
        return true;
      default:
        return op == Op::kClosePath || op == Op::kDotSection || op == Op::kSetCurrentPoint;
    }
  }

  bool Draw(Op op, const double* d) {
    const bool vertical = op == Op::kVMoveTo || op == Op::kVLineTo;
    const Point step = vertical ? Point{0, d[0]} : Point{d[0], d[1]};
    switch (op) {
      case Op::kRMoveTo:
      case Op::kHMoveTo:
      case Op::kVMoveTo:
        flex_ ? flex_->push_back(step) : outline_.MoveBy(step.x, step.y);
        return true;
      case Op::kRLineTo:
      case Op::kHLineTo:
      case Op::kVLineTo:
        outline_.LineBy(step.x, step.y);
        return true;
      case Op::kRRCurveTo:
        outline_.CurveBy(d[0], d[1], d[2], d[3], d[4], d[5]);
        return true;
      case Op::kVHCurveTo:
        outline_.CurveBy(0, d[0], d[1], d[2], d[3], 0);
        return true;
      case Op::kHVCurveTo:
        outline_.CurveBy(d[0], 0, d[1], d[2], 0, d[3]);
        return true;
      default:
        return false;
    }
  }

  const std::map<int, Bytes>& subroutines_;
  GlyphOutline& outline_;
  std::vector<double> stack_;
  std::vector<double> results_;
  std::optional<std::vector<Point>> flex_;  // the moves of a flex in progress
  Point side_bearing_;
  int steps_ = 0;
  bool ended_ = false;
};

}  // namespace

bool Font_InterpretType1(ByteSpan code, const std::map<int, Bytes>& subroutines,
                         GlyphOutline* outline) {
  return CType1Interpreter(subroutines, outline).Run(code, 0);
}
