#include "pdf/writer/document/platform.h"

#include "base/text/format.h"
#include "base/text/string_util.h"
#include "imaging/core/iqv_gdi.h"

#include <shellapi.h>

namespace {

constexpr size_t kLongestPath = 32768;

int TimeZoneBias() {
  TIME_ZONE_INFORMATION zone{};
  const DWORD state = GetTimeZoneInformation(&zone);
  if (state == TIME_ZONE_ID_INVALID) return 0;
  return zone.Bias + zone.StandardBias + (state == TIME_ZONE_ID_DAYLIGHT ? zone.DaylightBias : 0);
}

template <typename Element>
std::span<const Element> QueryVersionValue(const Bytes& block, const WString& key) {
  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), key.c_str(), &value, &length)) return {};
  return {static_cast<const Element*>(value), length};
}

WString ReadFileVersion() {
  WString path(kLongestPath, 0);
  path.resize(GetModuleFileNameW(nullptr, path.data(), kLongestPath));
  Bytes block(GetFileVersionInfoSizeW(path.c_str(), nullptr));
  if (block.empty() ||
      !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(block.size()), block.data())) {
    return {};
  }
  const ByteSpan ids = QueryVersionValue<uint8_t>(block, L"\\VarFileInfo\\Translation");
  if (ids.size() < 4) return {};
  return WString(Str_FromBuffer(
      QueryVersionValue<WChar>(block, Str_Format(L"\\StringFileInfo\\%02x%02x%02x%02x\\FileVersion",
                                                 ids[1], ids[0], ids[3], ids[2]))));
}

}  // namespace

PdfLocalTime Wrt_GetLocalTime() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  return {now.wYear, now.wMonth, now.wDay, now.wHour, now.wMinute, now.wSecond, TimeZoneBias()};
}

WString Fmt_ModuleFileVersion() {
  static const WString version = ReadFileVersion();
  return version;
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
