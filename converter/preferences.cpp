#include "converter/preferences.h"

#include "base/win/folders.h"
#include "base/win/registry_key.h"
#include "lang/lang_manager.h"

namespace {

constexpr wchar_t kProgramKey[] = LR"(Software\Morvane Software\BRenna2PDF)";
constexpr wchar_t kLanguageFolder[] = L"QVL path";
constexpr wchar_t kLanguageId[] = L"Lang identifier";
constexpr wchar_t kShowApplication[] = L"ShowGUI";
constexpr wchar_t kProcessWatched[] = L"AutoProcessWatchedFolder";
constexpr wchar_t kUsersPrinter[] = L"UsersDefaultPrinter";
// The boxes of the main window that show them.
constexpr wchar_t kShowApplicationLabel[] = L"Show Application GUI";
constexpr wchar_t kProcessWatchedLabel[] =
    L"Automatically process files from just added 'watched' folder";

// Only in the machine's value.
constexpr uint32_t kUsersDefaultLanguage = 0xFFFFFFFF;

}  // namespace

LanguageChoice LanguageChoice::Load() {
  const auto user = CRegistryKey::OpenToRead(HKEY_CURRENT_USER, kProgramKey);
  const auto machine = CRegistryKey::OpenToRead(HKEY_LOCAL_MACHINE, kProgramKey);
  uint32_t id = machine.ReadNumber(kLanguageId).value_or(kUsersDefaultLanguage);
  if (id == kUsersDefaultLanguage) id = GetUserDefaultLangID();
  const WString folder =
      user.ReadText(kLanguageFolder).value_or(machine.ReadText(kLanguageFolder).value_or(L""));
  return {folder.empty() ? File_GetProgramFolder() : folder,
          user.ReadNumber(kLanguageId).value_or(id)};
}

void LanguageChoice::Save() const {
  const auto key = CRegistryKey::Create(HKEY_CURRENT_USER, kProgramKey);
  key.WriteText(kLanguageFolder, folder);
  key.WriteNumber(kLanguageId, id);
}

void LanguageChoice::Apply() const {
  Lang_GetManager().FindFiles(folder, kConverterProductId);
  Lang_GetManager().SelectById(id);
}

RunOptions RunOptions::Load(std::vector<const wchar_t*>* refused) {
  const auto key = CRegistryKey::OpenToRead(HKEY_CURRENT_USER, kProgramKey);
  // A switch takes 0 and 1 alone, as the other program's yes-or-no settings do.
  const auto read = [&](const wchar_t* name, const wchar_t* label, bool by_default) {
    const std::optional<uint32_t> number = key.ReadNumber(name);
    if (number && *number <= 1) return *number != 0;
    if ((number || key.HasValue(name)) && refused) refused->push_back(label);
    return by_default;
  };
  return {read(kShowApplication, kShowApplicationLabel, true),
          read(kProcessWatched, kProcessWatchedLabel, false)};
}

void RunOptions::Save() const {
  const auto key = CRegistryKey::Create(HKEY_CURRENT_USER, kProgramKey);
  key.WriteNumber(kShowApplication, show_application);
  key.WriteNumber(kProcessWatched, process_watched_at_once);
}

std::optional<WString> KeptPrinter::Load() {
  return CRegistryKey::OpenToRead(HKEY_CURRENT_USER, kProgramKey).ReadText(kUsersPrinter);
}

void KeptPrinter::Save(const WString& entry) {
  CRegistryKey::Create(HKEY_CURRENT_USER, kProgramKey).WriteText(kUsersPrinter, entry);
}

void KeptPrinter::Forget() {
  CRegistryKey::Create(HKEY_CURRENT_USER, kProgramKey).DeleteValue(kUsersPrinter);
}
