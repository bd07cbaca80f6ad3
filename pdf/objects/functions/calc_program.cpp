#include "pdf/objects/functions/calc_program.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

#include "base/checked_math.h"
#include "base/error_registry.h"
#include "pdf/objects/parser/lexer.h"

// Any access outside its entries spoils the whole run.
class CPdfCalcStack {
 public:
  bool Ok() const { return ok_; }
  void Push(CPdfCalcValue value) {
    ok_ &= size_ < entries_.size();
    if (ok_) entries_[size_++] = value;
  }
  CPdfCalcValue Pop() { return Top(1).empty() ? CPdfCalcValue() : entries_[--size_]; }
  int32_t PopInteger() { return ClampCast<int32_t>(Pop().number); }
  // Empty when there are fewer.
  std::span<CPdfCalcValue> Top(int64_t count) {
    ok_ &= std::cmp_less_equal(count, size_);
    return std::span(entries_).first(size_).last(ok_ ? std::max<int64_t>(count, 0) : 0);
  }
  std::span<CPdfCalcValue> All() { return Top(static_cast<int64_t>(size_)); }

 private:
  std::array<CPdfCalcValue, 128> entries_;
  size_t size_ = 0;
  bool ok_ = true;
};

namespace {

using Value = CPdfCalcValue;
using Type = CPdfCalcValue::Type;
using Stack = CPdfCalcStack;

// Braces nest only as deep as a function's tests; a program far deeper is refused whole.
constexpr int kMaxNesting = 64;
constexpr std::string_view kTooDeep = "a calculator function nests braces more than 64 deep";
constexpr double kRadiansPerDegree = std::numbers::pi / 180;

Value Real(double number) { return {Type::kReal, number}; }
Value Integer(int64_t number) {
  return {Type::kInteger, static_cast<double>(static_cast<int32_t>(number))};
}
Value Boolean(bool truth) { return {Type::kBoolean, truth ? 1.0 : 0.0}; }
int64_t Whole(Value value) { return ClampCast<int32_t>(value.number); }
bool AreIntegers(Value a, Value b) { return a.type == Type::kInteger && b.type == Type::kInteger; }

// Keeps the type of its operand.
Value Like(Value a, double number) {
  return a.type == Type::kInteger ? Integer(ClampCast<int64_t>(number)) : Value{a.type, number};
}

template <auto Function>
void Unary(Stack& stack) {
  stack.Push(Function(stack.Pop()));
}

template <auto Function>
void Binary(Stack& stack) {
  const Value b = stack.Pop();
  const Value a = stack.Pop();
  stack.Push(Function(a, b));
}

template <typename Operation>
Value Arithmetic(Value a, Value b) {
  return AreIntegers(a, b) ? Integer(Operation()(Whole(a), Whole(b)))
                           : Real(Operation()(a.number, b.number));
}

template <typename Operation>
Value Compare(Value a, Value b) {
  return Boolean(Operation()(a.number, b.number));
}

template <typename Operation>
Value Logic(Value a, Value b) {
  if (a.type != b.type || a.type == Type::kReal) return a;
  return {a.type, static_cast<double>(Operation()(Whole(a), Whole(b)))};
}

Value Abs(Value a) { return Like(a, std::abs(a.number)); }
Value Ceiling(Value a) { return Like(a, std::ceil(a.number)); }
Value Round(Value a) { return Like(a, std::floor(a.number + 0.5)); }
Value Truncate(Value a) { return Like(a, std::trunc(a.number)); }
Value Floor(Value a) { return Real(std::floor(a.number)); }
Value Negate(Value a) { return a.type == Type::kInteger ? Integer(-Whole(a)) : Real(-a.number); }
Value Cos(Value a) { return Real(std::cos(a.number * kRadiansPerDegree)); }
Value Sin(Value a) { return Real(std::sin(a.number * kRadiansPerDegree)); }
Value Sqrt(Value a) { return Real(std::sqrt(a.number)); }
Value Ln(Value a) { return Real(std::log(a.number)); }
Value Log(Value a) { return Real(std::log10(a.number)); }
Value ToInteger(Value a) { return Integer(Whole(a)); }
Value ToReal(Value a) { return Real(a.number); }
Value Power(Value a, Value b) { return Real(std::pow(a.number, b.number)); }
Value Divide(Value a, Value b) { return Real(a.number / b.number); }
Value Modulo(Value a, Value b) { return Integer(Whole(b) == 0 ? 0 : Whole(a) % Whole(b)); }

Value DivideIntegers(Value a, Value b) {
  if (!AreIntegers(a, b)) return a;
  return Integer(Whole(b) == 0 ? 0 : Whole(a) / Whole(b));
}

Value Atan(Value a, Value b) {
  const double degrees = std::atan2(a.number, b.number) / kRadiansPerDegree;
  return Real(degrees < 0 ? degrees + 360 : degrees);
}

Value Shift(Value a, Value b) {
  const int64_t count = Whole(b);
  if (std::abs(count) >= 32) return Integer(0);
  return Integer(count > 0 ? Whole(a) << count : Whole(a) >> -count);
}

Value Not(Value a) {
  if (a.type == Type::kBoolean) return Boolean(a.number == 0);
  return a.type == Type::kInteger ? Integer(~Whole(a)) : a;
}

void Copy(Stack& stack, int64_t count) {
  for (const Value& value : stack.Top(count)) stack.Push(value);
}

void Index(Stack& stack) {
  const std::span<Value> group = stack.Top(int64_t{std::max(stack.PopInteger(), 0)} + 1);
  if (!group.empty()) stack.Push(group.front());
}

void Roll(Stack& stack) {
  const int64_t steps = stack.PopInteger();
  const std::span<Value> group = stack.Top(stack.PopInteger());
  const int64_t count = std::ssize(group);
  if (count > 0)
    std::rotate(group.begin(), group.end() - (steps % count + count) % count, group.end());
}

constexpr std::pair<std::string_view, void (*)(Stack&)> kOperators[] = {
    {"abs", Unary<Abs>},
    {"add", Binary<Arithmetic<std::plus<>>>},
    {"and", Binary<Logic<std::bit_and<>>>},
    {"atan", Binary<Atan>},
    {"bitshift", Binary<Shift>},
    {"ceiling", Unary<Ceiling>},
    {"copy", [](Stack& stack) { Copy(stack, stack.PopInteger()); }},
    {"cos", Unary<Cos>},
    {"cvi", Unary<ToInteger>},
    {"cvr", Unary<ToReal>},
    {"div", Binary<Divide>},
    {"dup", [](Stack& stack) { Copy(stack, 1); }},
    {"eq", Binary<Compare<std::equal_to<>>>},
    {"exch", [](Stack& stack) { std::ranges::reverse(stack.Top(2)); }},
    {"exp", Binary<Power>},
    {"floor", Unary<Floor>},
    {"ge", Binary<Compare<std::greater_equal<>>>},
    {"gt", Binary<Compare<std::greater<>>>},
    {"idiv", Binary<DivideIntegers>},
    {"index", Index},
    {"le", Binary<Compare<std::less_equal<>>>},
    {"ln", Unary<Ln>},
    {"log", Unary<Log>},
    {"lt", Binary<Compare<std::less<>>>},
    {"mod", Binary<Modulo>},
    {"mul", Binary<Arithmetic<std::multiplies<>>>},
    {"ne", Binary<Compare<std::not_equal_to<>>>},
    {"neg", Unary<Negate>},
    {"not", Unary<Not>},
    {"or", Binary<Logic<std::bit_or<>>>},
    {"pop", [](Stack& stack) { stack.Pop(); }},
    {"roll", Roll},
    {"round", Unary<Round>},
    {"sin", Unary<Sin>},
    {"sqrt", Unary<Sqrt>},
    {"sub", Binary<Arithmetic<std::minus<>>>},
    {"truncate", Unary<Truncate>},
    {"xor", Binary<Logic<std::bit_xor<>>>},
};

ErrCode ParseWord(const PdfToken& token, CPdfCalcNode* node) {
  if (const auto truth = token.value.AsBoolean()) {
    node->constant = Boolean(*truth);
  } else if (const auto number = token.value.AsNumber()) {
    node->constant = token.AsInteger() ? Integer(*token.AsInteger()) : Real(*number);
  } else {
    const auto entry =
        std::ranges::find(kOperators, token.text, [](const auto& row) { return row.first; });
    if (entry == std::end(kOperators)) return kErrPdfBadCalcOperator;
    node->operation = entry->second;
  }
  return kOk;
}

// From behind "{" to its "}".
ErrCode ParseBlock(CPdfLexer& lexer, int depth, CPdfCalcBlock* block) {
  if (depth == kMaxNesting) return Err_FailWith(kErrPdfBadStructure, std::string(kTooDeep));
  std::vector<CPdfCalcBlock> pending;
  for (PdfToken token; Err_Succeeded(lexer.NextObject(&token));) {
    if (token.IsKeyword("}")) return kOk;
    if (token.IsKeyword("{")) {
      RETURN_IF_FAILED(ParseBlock(lexer, depth + 1, &pending.emplace_back()));
    } else if (token.IsKeyword("if") || token.IsKeyword("ifelse")) {
      const size_t count = token.IsKeyword("if") ? 1 : 2;
      if (pending.size() < count) return kErrPdfBadCalcOperator;
      std::move(pending.end() - count, pending.end(),
                std::back_inserter(block->emplace_back().branches));
      pending.resize(pending.size() - count);
    } else {
      RETURN_IF_FAILED(ParseWord(token, &block->emplace_back()));
    }
  }
  return kErrPdfBadToken;
}

void Execute(const CPdfCalcBlock& block, Stack& stack) {
  for (const CPdfCalcNode& node : block) {
    if (node.operation) {
      node.operation(stack);
    } else if (node.branches.empty()) {
      stack.Push(node.constant);
    } else if (const size_t branch = stack.Pop().number == 0; branch < node.branches.size()) {
      Execute(node.branches[branch], stack);
    }
  }
}

}  // namespace

ErrCode CPdfCalcProgram::Parse(ByteSpan text) {
  CPdfLexer lexer(text);
  PdfToken token;
  if (Err_Failed(lexer.NextObject(&token)) || !token.IsKeyword("{")) return kErrPdfBadCalcOperator;
  return ParseBlock(lexer, 0, &block_);
}

bool CPdfCalcProgram::Run(std::span<const double> inputs, std::span<double> outputs) const {
  Stack stack;
  for (const double input : inputs) stack.Push(Real(input));
  Execute(block_, stack);
  if (stack.All().size() < outputs.size()) return false;
  std::ranges::transform(stack.All().first(outputs.size()), outputs.begin(), &Value::number);
  return stack.Ok();
}
