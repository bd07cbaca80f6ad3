#pragma once

#include "tools-app/settings/schema.h"

// One setting. Reading it as another kind gives 0 or nothing, and a value that does not suit its
// kind is refused.
class CSettingsEntry {
 public:
  // Starts with the row's default.
  explicit CSettingsEntry(const SettingsSchemaEntry& row);

  const SettingsSchemaEntry& Row() const { return *row_; }
  WStringView Key() const { return row_->key; }
  SettingKind Kind() const { return row_->kind; }

  int32_t GetInt() const { return integer_; }
  double GetReal() const { return real_; }
  const WString& GetText() const { return text_; }
  ByteSpan GetBinary() const { return binary_; }
  // Whether it has been given a value, be it the default.
  bool IsAssigned() const { return assigned_; }
  // Whether it holds its row's default. A length given in other units comes back to points with
  // a rounding, and a hundredth of a point is beyond sight.
  bool HoldsDefault() const;
  // Whether the registry held a value for it that could not be read as its kind: the entry keeps
  // its default until it is given another value, and the stored one is left as it is.
  bool IsUnread() const { return unread_; }
  void MarkUnread(bool unread = true) { unread_ = unread; }
  // Whether a field of the window was given a text that is no number of the entry's kind, as
  // "mm12": the entry keeps its value until it is given another, and a run that reads it stops.
  bool HoldsRefusedText() const { return refused_text_; }
  void MarkRefusedText() { refused_text_ = true; }

  // A real entry takes an integer too.
  bool SetInt(int32_t value);
  bool SetReal(double value);
  // An integer entry takes one of its value names, in any case.
  bool SetText(WStringView text);
  bool SetBinary(ByteSpan bytes);

 private:
  const SettingsSchemaEntry* row_;
  int32_t integer_;
  double real_;
  WString text_;
  Bytes binary_;
  bool assigned_ = false;
  bool unread_ = false;
  bool refused_text_ = false;
};

// The shell's path of a CSIDL folder, or nothing.
WString App_GetSpecialFolder(int csidl);
WString App_GetMyDocumentsFolder();
