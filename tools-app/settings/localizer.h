#pragma once

#include "lang/lang_manager.h"

// Chooses the interface language from the settings. Texts are translated with Lang_Translate, and
// the languages are listed by Lang_GetManager().
class CLocalizer {
 public:
  static CLocalizer& Get();

  // The caller holds the settings lock, and has loaded the application's settings. `keep` stores
  // what was found for the user; a run from the command line changes none of the wizard's
  // settings.
  void Load(bool keep);
  void Save();

  bool FollowsRegionalSettings() const { return regional_; }
  void SetFollowsRegionalSettings(bool follow) { regional_ = follow; }
  // False, with the language unchanged, when there is no file for the user's locale.
  bool SelectByRegionalSettings();
  // Takes an index of the manager, or CLangManager::kBuiltIn.
  bool SelectLanguageAt(int index);

 private:
  bool regional_ = false;
};
