#pragma once

#include <optional>
#include <vector>

#include "base/types.h"

// The converter's own registry values.

// Language files name the product that they are for.
inline constexpr wchar_t kConverterProductId[] = L"BRenna2PDF.exe";

struct LanguageChoice {
  // The user's choice, or else the machine's.
  static LanguageChoice Load();
  void Save() const;
  // Makes it the language of everything that is shown from now on.
  void Apply() const;

  bool operator==(const LanguageChoice&) const = default;

  WString folder;
  uint32_t id = 0;
};

// The user's default printer while a run has put the PDF printer in its place, kept where a start
// after a run that did not end finds it.
struct KeptPrinter {
  static std::optional<WString> Load();
  static void Save(const WString& entry);
  static void Forget();
};

struct RunOptions {
  // Each box whose value, kept by an earlier or hand-edited run, is not a number of 0 or 1 goes
  // into `refused` by its English label, and shows its default.
  static RunOptions Load(std::vector<const wchar_t*>* refused = nullptr);
  void Save() const;

  bool show_application = true;
  bool process_watched_at_once = false;
};
