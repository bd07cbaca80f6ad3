#include "converter/driver/printer_changer.h"

#include <utility>

#include "base/text/string_util.h"
#include "base/win/windows.h"
#include "converter/preferences.h"

// After windows.h.
#include <winspool.h>

namespace {

// The default is "printer,driver,port" under this key of WIN.INI.
constexpr wchar_t kSection[] = L"windows";
constexpr wchar_t kDefaultKey[] = L"device";
constexpr UINT kBroadcastPatienceMs = 1000;

WString ReadEntry(const wchar_t* section, const wchar_t* key) {
  wchar_t entry[1024];
  return {entry, GetProfileStringW(section, key, L"", entry, std::size(entry))};
}

bool WriteDefault(const WString& entry) {
  if (!WriteProfileStringW(kSection, kDefaultKey, entry.c_str())) return false;
  SendMessageTimeoutW(HWND_BROADCAST, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>(kSection),
                      SMTO_NORMAL, kBroadcastPatienceMs, nullptr);
  return true;
}

}  // namespace

std::optional<WString> CPrinterChanger::FindDriverPrinter(WStringView prefix) {
  DWORD size = 0;
  DWORD count = 0;
  EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 1, nullptr, 0, &size, &count);
  Bytes buffer(size);
  if (!EnumPrintersW(PRINTER_ENUM_LOCAL, nullptr, 1, buffer.data(), size, &size, &count)) return {};
  for (const auto& printer : std::span(reinterpret_cast<PRINTER_INFO_1W*>(buffer.data()), count)) {
    if (printer.pName && WStringView(printer.pName).starts_with(prefix)) return printer.pName;
  }
  return {};
}

void CPrinterChanger::RestoreAfterUnendedRun(const WString& printer) {
  const std::optional<WString> kept = KeptPrinter::Load();
  if (!kept) return;
  if (Str_StartsWithNoCase(ReadEntry(kSection, kDefaultKey), printer + L",")) WriteDefault(*kept);
  KeptPrinter::Forget();
}

bool CPrinterChanger::SetDefault(const WString& printer) {
  Restore();
  const WString device = ReadEntry(L"Devices", printer.c_str());
  WString previous = ReadEntry(kSection, kDefaultKey);
  if (device.empty()) return false;
  if (!previous.empty()) KeptPrinter::Save(previous);
  if (!WriteDefault(printer + L"," + device)) {
    KeptPrinter::Forget();
    return false;
  }
  saved_entry_ = std::move(previous);
  return true;
}

void CPrinterChanger::Restore() {
  if (saved_entry_.empty()) return;
  WriteDefault(std::exchange(saved_entry_, {}));
  KeptPrinter::Forget();
}
