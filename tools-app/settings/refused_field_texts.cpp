#include "tools-app/settings/refused_field_texts.h"

#include <algorithm>

void CRefusedFieldTexts::Keep(const void* owner, HWND window, WString field) {
  Forget(owner, window);
  refusals_.push_back({owner, window, std::move(field)});
}

void CRefusedFieldTexts::Forget(const void* owner, HWND window) {
  std::erase_if(refusals_,
                [&](const Refusal& kept) { return kept.owner == owner && kept.window == window; });
}

void CRefusedFieldTexts::ForgetAll(const void* owner) {
  std::erase_if(refusals_, [&](const Refusal& kept) { return kept.owner == owner; });
}

CRefusedFieldTexts& App_GetRefusedFieldTexts() {
  static CRefusedFieldTexts refusals;
  return refusals;
}
