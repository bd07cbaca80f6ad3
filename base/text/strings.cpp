#include "base/text/strings.h"

#include <algorithm>

std::vector<WString> Str_SplitMultiString(WStringView list) {
  std::vector<WString> texts;
  while (!list.empty() && list.front() != 0) {
    texts.emplace_back(list.substr(0, list.find(WChar{})));
    list.remove_prefix(std::min(list.size(), texts.back().size() + 1));
  }
  return texts;
}
