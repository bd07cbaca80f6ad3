#include "lang/lang_manager.h"

#include <algorithm>

#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "base/win/folders.h"

void CLangManager::FindFiles(WStringView folder, WStringView product_id) {
  SelectAt(kBuiltIn);
  files_.clear();
  for (const FolderEntry& entry : File_ListFolder(folder)) {
    if (entry.IsFolder() || !Str_EqualsNoCase(Str_FileExtension(entry.name), W("qvl"))) continue;
    CLangFile file(Path_Join(folder, entry.name));
    file.Read(nullptr);
    if (file.Id() && Str_EqualsNoCase(file.ProductId(), product_id) &&
        std::ranges::count(files_, file.Id(), &CLangFile::Id) == 0) {
      files_.push_back(std::move(file));
    }
  }
}

std::optional<uint32_t> CLangManager::CurrentId() const {
  return current_ == kBuiltIn ? std::nullopt : files_[current_].Id();
}

bool CLangManager::SelectAt(int index) {
  if (index >= std::ssize(files_)) return false;
  if (index == current_) return true;
  pairs_.clear();
  current_ = std::max(index, kBuiltIn);
  if (current_ != kBuiltIn) files_[current_].Read(&pairs_);
  return true;
}

bool CLangManager::SelectById(uint32_t id) {
  const auto found = std::ranges::find(files_, std::optional(id), &CLangFile::Id);
  return SelectAt(static_cast<int>(found - files_.begin()));
}

WStringView CLangManager::Translate(WStringView english) const {
  const auto found = pairs_.find(english);
  return found == pairs_.end() ? english : found->second;
}

CLangManager& Lang_GetManager() {
  static CLangManager manager;
  return manager;
}

WString Lang_Translate(WStringView english) {
  return WString(Lang_GetManager().Translate(english));
}

WString Lang_TranslateFormat(WStringView english) {
  const WStringView translated = Lang_GetManager().Translate(english);
  return WString(Str_HasSameConversions(english, translated) ? translated : english);
}
