#include "tools-app/controls/prompts/file_texts.h"

#include "base/text/format.h"

std::wstring App_FormatFileSize(uint64_t size, FileSizeStyle style) {
  const auto [shift, unit] = size >> 30   ? std::pair{30, L"GB"}
                             : size >> 20 ? std::pair{20, L"MB"}
                                          : std::pair{10, L"KB"};
  const std::wstring scaled =
      Str_Format(L"%.2f %s", static_cast<double>(size) / (1 << shift), unit);
  if (style == FileSizeStyle::kScaled) return scaled;
  const std::wstring digits = std::to_wstring(size);
  if (style == FileSizeStyle::kDigits) return digits;
  return digits + (style == FileSizeStyle::kFull ? L" bytes (" : L"(") + scaled + L")";
}

std::wstring App_FormatFileTime(FILETIME local_time) {
  SYSTEMTIME time;
  if (!(local_time.dwLowDateTime | local_time.dwHighDateTime) ||
      !FileTimeToSystemTime(&local_time, &time)) {
    return L"Unknown";
  }
  wchar_t part[128] = {};
  GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, &time, nullptr, part, std::size(part));
  std::wstring text = part;
  if ((time.wHour || time.wMinute) &&
      GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, part, std::size(part))) {
    text.append(L", ").append(part);
  }
  return text;
}
