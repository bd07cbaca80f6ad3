#include "base/text/strings.h"

WString Str_MakeMultiString(std::span<const WString> texts) {
  WString list;
  for (const WString& text : texts) list.append(text).push_back(0);
  list.push_back(0);
  return list;
}

std::vector<WString> Str_SplitMultiString(WStringView list) {
  std::vector<WString> texts;
  while (!list.empty() && list.front() != 0) {
    texts.emplace_back(list.substr(0, list.find(WChar{})));
    list.remove_prefix(std::min(list.size(), texts.back().size() + 1));
  }
  return texts;
}

WString Str_JoinMultiString(WStringView list) {
  const std::vector<WString> texts = Str_SplitMultiString(list);
  WString patterns;
  for (size_t i = 1; i < texts.size(); i += 2) patterns += texts[i] + W(";");
  return patterns.empty() ? W("*") : patterns;
}
