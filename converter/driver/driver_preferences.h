#pragma once

#include <cstdint>

struct IPrinterPreferences;

// The driver's preferences object, holding the converter's profile.
class CDriverPreferences {
 public:
  CDriverPreferences();
  CDriverPreferences(const CDriverPreferences&) = delete;
  CDriverPreferences& operator=(const CDriverPreferences&) = delete;
  ~CDriverPreferences();

  bool IsInstalled() const { return object_ != nullptr; }
  // Shows the driver's dialog, and stores the profile when the user confirms it.
  void Edit(uint32_t language_id) const;

 private:
  IPrinterPreferences* object_ = nullptr;
};
