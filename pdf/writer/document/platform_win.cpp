#include "pdf/writer/document/platform.h"

#include "base/text/format.h"
#include "base/win/version_resource.h"
#include "imaging/core/iqv_gdi.h"

#include <shellapi.h>

namespace {

int TimeZoneBias() {
  TIME_ZONE_INFORMATION zone{};
  const DWORD state = GetTimeZoneInformation(&zone);
  if (state == TIME_ZONE_ID_INVALID) return 0;
  return zone.Bias + zone.StandardBias + (state == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : 0);
}

}  // namespace

PdfLocalTime Wrt_GetLocalTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, TimeZoneBias()};
}

WString Fmt_ModuleFileVersion() {
  static const WString version = Sys_GetVersionText(L"FileVersion");
  return version;
}

WString Fmt_WindowsName() {
  OSVERSIONINFOW version{.dwOSVersionInfoSize = sizeof(version)};
  if (!GetVersionExW(&version) || version.dwPlatformId != VER_PLATFORM_WIN32_NT) return {};
  return version.dwMajorVersion == 5 && version.dwMinorVersion == 2 ? L" Server 2003" : L"";
}

void Wrt_OpenWithShell(WStringView path) {
  const WString quoted = Str_Format(L"\"%s\"", path);
  SHELLEXECUTEINFOW request{.cbSize = sizeof(request),
                            .fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC,
                            .lpVerb = L"open",
                            .lpFile = quoted.c_str(),
                            .nShow = SW_SHOWNORMAL};
  ShellExecuteExW(&request);
}

Bytes Wrt_GetMetafileBits(CImagePage* page) {
  HENHMETAFILE metafile = nullptr;
  if (Err_Failed(IQV_GetPageEmf(page, &metafile))) return {};
  Bytes bits(GetEnhMetaFileBits(metafile, 0, nullptr));
  bits.resize(GetEnhMetaFileBits(metafile, static_cast<UINT>(bits.size()), bits.data()));
  return bits;
}
