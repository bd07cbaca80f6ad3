#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "base/win/resource.h"
#include "base/win/windows.h"

WString Str_AnsiToWide(std::string_view text, uint32_t code_page) {
  const int length = ClampCast<int>(text.size());
  const int needed = MultiByteToWideChar(code_page, 0, text.data(), length, nullptr, 0);
  WString wide(needed, L'\0');
  if (needed > 0) MultiByteToWideChar(code_page, 0, text.data(), length, wide.data(), needed);
  return wide;
}

std::optional<WString> Str_AnsiToWideStrict(std::string_view text, uint32_t code_page) {
  if (text.empty()) return WString();
  const int length = ClampCast<int>(text.size());
  const auto convert = [&](WChar* buffer, int size) {
    return MultiByteToWideChar(code_page, MB_ERR_INVALID_CHARS, text.data(), length, buffer, size);
  };
  const int needed = convert(nullptr, 0);
  if (needed <= 0) return std::nullopt;
  WString wide(needed, L'\0');
  if (convert(wide.data(), needed) != needed) return std::nullopt;
  return wide;
}

uint32_t Str_AnsiCodePage() { return GetACP(); }

std::string Str_WideToAnsi(WStringView text, uint32_t code_page) {
  const auto convert = [&](char* buffer, int size) {
    return WideCharToMultiByte(code_page, 0, text.data(), ClampCast<int>(text.size()), buffer, size,
                               nullptr, nullptr);
  };
  const int needed = convert(nullptr, 0);
  std::string narrow(needed, '\0');
  if (needed > 0) convert(narrow.data(), needed);
  return narrow;
}

WString Str_ToLower(WStringView text) {
  WString result(text);
  if (!result.empty()) CharLowerBuffW(result.data(), ClampCast<DWORD>(result.size()));
  return result;
}

WString Str_ToUpper(WStringView text) {
  WString result(text);
  if (!result.empty()) CharUpperBuffW(result.data(), ClampCast<DWORD>(result.size()));
  return result;
}

WString Str_LoadString(uint32_t id) {
  // With a size of 0 the call hands out the resource itself, whatever its length.
  const wchar_t* text = nullptr;
  const int length = LoadStringW(GetModuleHandleW(nullptr), id, reinterpret_cast<LPWSTR>(&text), 0);
  return length > 0 ? WString(text, length) : WString();
}
