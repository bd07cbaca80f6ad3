#include "base/win/host_folder.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "base/io/file_system.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "base/win/folders.h"
#include "base/win/scoped_handle.h"

namespace {

constexpr WStringView kHostPrefix = LR"(\\?\unix)";
constexpr WStringView kReservedCharacters = LR"(\/:*?"<>|~)";

struct HostNameDeleter {
  void operator()(char* name) const { HeapFree(GetProcessHeap(), 0, name); }
};
using HostName = std::unique_ptr<char, HostNameDeleter>;
using GetHostName = char*(__cdecl*)(const wchar_t*);

// Wine's own export, which Windows lacks; the name comes from the process heap.
GetHostName FindHostNameFunction() {
  static const GetHostName function =
      Sys_GetFunction<GetHostName>(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name");
  return function;
}

// A name that Windows would take as spelled, with nothing to translate for the host.
bool IsPlainName(WStringView name) {
  if (name.empty() || name.back() == L'.' || name.back() == L' ') return false;
  const bool plain = std::ranges::all_of(name, [](wchar_t c) {
    return c >= 0x20 && c < 0x7f && kReservedCharacters.find(c) == WStringView::npos;
  });
  return plain && Path_DeviceNameLength(name) == 0;
}

}  // namespace

CHostFolder::CHostFolder(WStringView folder) {
  const GetHostName get_host_name = FindHostNameFunction();
  if (!get_host_name || !File_IsFolder(folder)) return;
  const HostName host_name(get_host_name(WString(folder).c_str()));
  if (!host_name || host_name.get()[0] != '/') return;

  WString host_folder(kHostPrefix);
  for (const char* c = host_name.get(); *c; ++c) {
    if (static_cast<unsigned char>(*c) >= 0x80) return;
    host_folder += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
  }
  for (const FolderEntry& entry : File_ListFolder(folder)) taken_.insert(Path_FoldCase(entry.name));
  host_folder_ = std::move(host_folder);
}

WString CHostFolder::NewFilePath(WStringView name) {
  if (host_folder_.empty() || !IsPlainName(name) || !taken_.insert(Path_FoldCase(name)).second)
    return {};
  return Path_Join(host_folder_, name);
}
