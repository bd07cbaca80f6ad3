#pragma once

#include <optional>
#include <vector>

#include "base/types.h"

struct CodecOptionDesc;
using CodecOptionList = std::vector<CodecOptionDesc>;

// One value of an option, with the further options that apply while it is chosen.
struct CodecOptionValue {
  template <typename T>
  CodecOptionValue(T number, WStringView label = {});
  template <typename T>
  CodecOptionValue(T number, WStringView label, CodecOptionList nested);

  int32_t value;
  WStringView name;
  CodecOptionList sub_options;
};

enum class CodecOptionType { kText, kIntegers, kReals, kRange, kChoice };

// Describes a save option or a page property. The names are English literals.
struct CodecOptionDesc {
  uint32_t id = 0;
  WStringView name;
  CodecOptionType type = CodecOptionType::kText;
  // kChoice: the named values. kIntegers: the values allowed; none means any.
  std::vector<CodecOptionValue> values;
  int32_t minimum = 0;
  int32_t maximum = 0;
  std::optional<int32_t> default_value;

  static CodecOptionDesc Text(uint32_t id, WStringView name);
  static CodecOptionDesc Real(uint32_t id, WStringView name);
  static CodecOptionDesc Integer(uint32_t id, WStringView name,
                                 std::vector<CodecOptionValue> allowed = {});
  static CodecOptionDesc Range(uint32_t id, WStringView name, int32_t minimum, int32_t maximum);
  static CodecOptionDesc Choice(uint32_t id, WStringView name,
                                std::vector<CodecOptionValue> values);
  static CodecOptionDesc NoYes(uint32_t id, WStringView name);

  //   CodecOptionDesc::NoYes(kPropDither, W("Dither")).WithDefault(true)
  template <typename T>
  CodecOptionDesc WithDefault(T value) && {
    default_value = static_cast<int32_t>(value);
    return std::move(*this);
  }
};

template <typename T>
CodecOptionValue::CodecOptionValue(T number, WStringView label)
    : value(static_cast<int32_t>(number)), name(label) {}

template <typename T>
CodecOptionValue::CodecOptionValue(T number, WStringView label, CodecOptionList nested)
    : value(static_cast<int32_t>(number)), name(label), sub_options(std::move(nested)) {}

enum class CodecOptionKind { kSave = 0, kPageProperties = 1 };
