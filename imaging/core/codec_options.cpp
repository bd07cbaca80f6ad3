#include "imaging/core/codec_options.h"

namespace {

CodecOptionDesc Describe(uint32_t id, WStringView name, CodecOptionType type,
                         std::vector<CodecOptionValue> values = {}) {
  CodecOptionDesc option;
  option.id = id;
  option.name = name;
  option.type = type;
  option.values = std::move(values);
  return option;
}

}  // namespace

CodecOptionDesc CodecOptionDesc::Text(uint32_t id, WStringView name) {
  return Describe(id, name, CodecOptionType::kText);
}

CodecOptionDesc CodecOptionDesc::Real(uint32_t id, WStringView name) {
  return Describe(id, name, CodecOptionType::kReals);
}

CodecOptionDesc CodecOptionDesc::Integer(uint32_t id, WStringView name,
                                         std::vector<CodecOptionValue> allowed) {
  return Describe(id, name, CodecOptionType::kIntegers, std::move(allowed));
}

CodecOptionDesc CodecOptionDesc::Range(uint32_t id, WStringView name, int32_t minimum,
                                       int32_t maximum) {
  CodecOptionDesc option = Describe(id, name, CodecOptionType::kRange);
  option.minimum = minimum;
  option.maximum = maximum;
  return option;
}

CodecOptionDesc CodecOptionDesc::Choice(uint32_t id, WStringView name,
                                        std::vector<CodecOptionValue> values) {
  return Describe(id, name, CodecOptionType::kChoice, std::move(values));
}

CodecOptionDesc CodecOptionDesc::NoYes(uint32_t id, WStringView name) {
  return Choice(id, name, {{0, W("No")}, {1, W("Yes")}});
}
