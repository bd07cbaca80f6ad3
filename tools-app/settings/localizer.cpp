#include "tools-app/settings/localizer.h"

#include "base/io/file_system.h"
#include "base/win/folders.h"
#include "base/win/windows.h"
#include "tools-app/settings/settings_tree.h"

namespace {

constexpr WStringView kLocalizationGroup = W("Application.Localization");
constexpr WStringView kProductId = W("PDFVarnel3");

}  // namespace

CLocalizer& CLocalizer::Get() {
  static CLocalizer localizer;
  return localizer;
}

void CLocalizer::Load(bool keep) {
  CSettingsTree& settings = App_GetSettings();
  const WString& folder = settings.GetText(kKeyApplicationLocalizationLanguagesPath);
  if (folder.empty()) settings.LoadAll(kLocalizationGroup, {}, SettingsRoot::kMachine);
  if (!File_IsFolder(folder)) {
    settings.SetText(kKeyApplicationLocalizationLanguagesPath,
                     File_GetProgramFolder() + W("Languages"));
  }
  Lang_GetManager().FindFiles(folder, kProductId);
  if (const int32_t id = settings.GetInt(kKeyApplicationLocalizationCurrentLanguage); id < 0) {
    SelectByRegionalSettings();
  } else {
    Lang_GetManager().SelectById(static_cast<uint32_t>(id));
  }
  // What was set for the machine becomes the user's own.
  if (keep) settings.SaveAll(kLocalizationGroup, {}, SettingsRoot::kUser);
}

void CLocalizer::Save() {
  CSettingsTree& settings = App_GetSettings();
  settings.SetInt(kKeyApplicationLocalizationCurrentLanguage,
                  Lang_GetManager().CurrentId().value_or(0));
  settings.SaveOne(kKeyApplicationLocalizationCurrentLanguage, {}, SettingsRoot::kUser);
}

bool CLocalizer::SelectByRegionalSettings() {
  regional_ = true;
  wchar_t locale[16] = {};
  DWORD size = sizeof(locale);
  return RegGetValueW(HKEY_CURRENT_USER, L"Control Panel\\International", L"Locale", RRF_RT_REG_SZ,
                      nullptr, locale, &size) == ERROR_SUCCESS &&
         WStringView(locale).size() >= 8 && WStringView(locale).starts_with(L"00") &&
         Lang_GetManager().SelectById(wcstoul(locale, nullptr, 16));
}

bool CLocalizer::SelectLanguageAt(int index) {
  regional_ = false;
  return Lang_GetManager().SelectAt(index);
}
