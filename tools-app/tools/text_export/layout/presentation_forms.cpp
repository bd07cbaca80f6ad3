#include "tools-app/tools/text_export/layout/presentation_forms.h"

#include <algorithm>

namespace {

struct PresentationForm {
  uint16_t form;
  uint16_t first;  // in kFormLetters
  uint8_t length;
};

#include "tools-app/tools/text_export/layout/presentation_forms.inc"

}  // namespace

std::span<const uint16_t> Tool_PresentationFormLetters(WChar c) {
  if (c < kPresentationForms[0].form) return {};
  const auto found = std::ranges::lower_bound(kPresentationForms, static_cast<uint16_t>(c), {},
                                              &PresentationForm::form);
  if (found == std::end(kPresentationForms) || found->form != c) return {};
  return std::span(kFormLetters).subspan(found->first, found->length);
}
