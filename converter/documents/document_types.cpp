#include "converter/documents/document_types.h"

#include "base/text/path.h"
#include "base/text/string_util.h"
#include "base/win/folders.h"

std::optional<OfficeApp> Conv_FindApp(WStringView path) {
  const WString pattern = L"*." + Str_FileExtension(path);
  for (const OfficeAppInfo& info : kOfficeApps) {
    for (const WStringView known : Str_Split(info.patterns, L";")) {
      if (Str_EqualsNoCase(known, pattern)) return info.app;
    }
  }
  return std::nullopt;
}

std::vector<WString> Conv_ListFolderFiles(WStringView folder, uint32_t skipped_attributes) {
  std::vector<WString> paths;
  for (const FolderEntry& entry : File_ListFolder(folder)) {
    if (entry.IsFolder() || (entry.attributes & skipped_attributes) ||
        Str_EqualsNoCase(Str_FileExtension(entry.name), L"pdf"))
      continue;
    paths.push_back(Path_Join(folder, entry.name));
  }
  return paths;
}
