#pragma once

#include "base/error.h"
#include "base/types.h"

// A value of the PostScript calculator. An integer has 32 bits; a boolean is 0 or 1.
struct CPdfCalcValue {
  enum class Type { kReal, kInteger, kBoolean };

  Type type = Type::kReal;
  double number = 0;
};

class CPdfCalcStack;

struct CPdfCalcNode {
  // A constant, an operator or, with one or two blocks, a conditional.
  CPdfCalcValue constant;
  void (*operation)(CPdfCalcStack&) = nullptr;
  std::vector<std::vector<CPdfCalcNode>> branches;
};

using CPdfCalcBlock = std::vector<CPdfCalcNode>;

// The program of a type 4 function.
class CPdfCalcProgram {
 public:
  ErrCode Parse(ByteSpan text);
  // The outputs are the bottom entries of the stack. False when the stack ran over or empty.
  bool Run(std::span<const double> inputs, std::span<double> outputs) const;

 private:
  CPdfCalcBlock block_;
};
