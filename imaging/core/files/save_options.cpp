#include "imaging/core/files/save_options.h"

#include <algorithm>

namespace {

const CodecOptionValue* FindValue(const CodecOptionDesc& option, int32_t value) {
  const auto found = std::ranges::find(option.values, value, &CodecOptionValue::value);
  return found == option.values.end() ? nullptr : &*found;
}

bool Allows(const CodecOptionDesc& option, int32_t value) {
  // The range of a resolution guides the user; a page's own resolution is a fact.
  if (option.id == kPropDpiX || option.id == kPropDpiY) return value > 0;
  if (option.type == CodecOptionType::kRange) {
    return value >= option.minimum && value <= option.maximum;
  }
  return option.values.empty() || FindValue(option, value);
}

bool Writes(const CodecDescriptor& codec, CodecImageType type) {
  const auto option = std::ranges::find(codec.save_options, kPropImageType, &CodecOptionDesc::id);
  if (option == codec.save_options.end()) return type == codec.default_type;
  return Allows(*option, static_cast<int32_t>(type));
}

template <typename Key>
CodecImageType LookUp(const std::vector<std::pair<Key, CodecImageType>>& table, Key key) {
  const auto found = std::ranges::find(table, key, &std::pair<Key, CodecImageType>::first);
  return found == table.end() ? CodecImageType::kAutomatic : found->second;
}

}  // namespace

bool Img_IsBlackAndWhite(const Palette& palette) {
  const auto level = [](const PaletteEntry& entry) -> int {
    if (entry.red != entry.green || entry.green != entry.blue) return -1;
    return entry.red == 0 || entry.red == 255 ? entry.red : -1;
  };
  const int first = level(palette[0]);
  const int second = level(palette[1]);
  return first >= 0 && second >= 0 && first != second;
}

CodecImageType Img_ChooseImageType(const CodecDescriptor& codec, PagePixelType pixels,
                                   CodecImageType requested, bool black_and_white) {
  CodecImageType automatic = LookUp(codec.automatic_types, pixels);
  if (automatic == CodecImageType::kBlackWhite && !black_and_white) {
    automatic = LookUp(codec.automatic_types, PagePixelType::kIndexed8);
  }
  for (const CodecImageType type : {requested, automatic}) {
    if (type == CodecImageType::kAutomatic) continue;
    if (Writes(codec, type)) return type;
    const CodecImageType substitute = LookUp(codec.substitute_types, type);
    if (substitute != CodecImageType::kAutomatic) return substitute;
  }
  return codec.default_type;
}

void Img_CheckOptions(const CodecOptionList& descriptions, CPropSet* options) {
  for (const CodecOptionDesc& option : descriptions) {
    if (option.type == CodecOptionType::kText || option.type == CodecOptionType::kReals) continue;
    std::optional<int32_t> value = options->GetInt(option.id);
    if (!value || !Allows(option, *value)) value = option.default_value;
    if (!value) {
      options->Remove(option.id);
      continue;
    }
    options->SetInt(option.id, *value);
    if (const CodecOptionValue* chosen = FindValue(option, *value)) {
      Img_CheckOptions(chosen->sub_options, options);
    }
  }
}
