#include <ctime>

#include "pdf/writer/document/platform.h"

PdfLocalTime Wrt_GetLocalTime() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return {local.tm_year + 1900,
          local.tm_mon + 1,
          local.tm_mday,
          local.tm_hour,
          local.tm_min,
          local.tm_sec,
          static_cast<int>(-local.tm_gmtoff / 60)};
}

// The native build has no resources, no shell and no vector pages.
WString Fmt_ModuleFileVersion() { return {}; }

WString Fmt_WindowsName() { return {}; }

void Wrt_OpenWithShell(WStringView) {}

Bytes Wrt_GetMetafileBits(CImagePage*) { return {}; }
