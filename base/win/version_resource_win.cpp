#include "base/win/version_resource.h"

#include "base/text/format.h"
#include "base/text/string_util.h"
#include "base/win/windows.h"

WString Sys_GetVersionText(WStringView name) {
  const HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION);
  if (!resource) return {};
  // The query may write into its block, and behind it.
  const auto* start = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, resource)));
  Bytes block(start, start + SizeofResource(nullptr, resource));
  block.resize(2 * block.size());

  struct Translation {
    WORD language;
    WORD code_page;
  };
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) ||
      length < sizeof(Translation)) {
    return {};
  }
  const auto [language, code_page] = *static_cast<const Translation*>(value);
  const WString key = Str_Format(L"\\StringFileInfo\\%04x%04x\\%s", language, code_page, name);
  if (!VerQueryValueW(block.data(), key.c_str(), &value, &length)) return {};
  return WString(Str_FromBuffer(std::span(static_cast<const WChar*>(value), length)));
}
