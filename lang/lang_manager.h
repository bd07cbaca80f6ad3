#pragma once

#include "lang/lang_file.h"

// The language files of one folder and product, of which at most one is current. Any thread may
// translate, as long as none selects meanwhile.
class CLangManager {
 public:
  // The index of the built-in English texts.
  static constexpr int kBuiltIn = -1;

  // Lists the files anew; none is current afterwards.
  void FindFiles(WStringView folder, WStringView product_id);

  // Every listed file has an id of its own.
  std::span<const CLangFile> Files() const { return files_; }
  int CurrentIndex() const { return current_; }
  std::optional<uint32_t> CurrentId() const;

  // False, and no change, when there is no such file.
  bool SelectAt(int index);
  bool SelectById(uint32_t id);

  // The text itself when it has no translation. A translation lasts until the next selection.
  WStringView Translate(WStringView english) const;

 private:
  std::vector<CLangFile> files_;
  int current_ = kBuiltIn;
  CLangFile::Pairs pairs_;
};

// The manager behind everything that the program shows.
CLangManager& Lang_GetManager();

WString Lang_Translate(WStringView english);
// The same for a format: a translation with other conversions is not used.
WString Lang_TranslateFormat(WStringView english);
