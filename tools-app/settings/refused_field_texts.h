#pragma once

#include <vector>

#include "base/types.h"
#include "base/win/windows.h"

// The texts typed in fields of the window that are no number, where the field edits a record
// rather than a setting, so that nothing but this list keeps the refusal for the run: each is
// named by its field when a run starts, and the run stops. The field binder keeps and forgets
// them; a setting's own entry keeps its refusal itself.
class CRefusedFieldTexts {
 public:
  struct Refusal {
    const void* owner;
    HWND window;
    // The field as its label names it, as "Left".
    WString field;
  };

  void Keep(const void* owner, HWND window, WString field);
  void Forget(const void* owner, HWND window);
  void ForgetAll(const void* owner);
  const std::vector<Refusal>& All() const { return refusals_; }

 private:
  std::vector<Refusal> refusals_;
};

CRefusedFieldTexts& App_GetRefusedFieldTexts();
