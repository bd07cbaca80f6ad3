#include "net/mime/identifiers.h"

#include <random>

#include "base/text/format.h"
#include "base/text/unicode.h"
#include "base/win/windows.h"

namespace {

constexpr size_t kBoundaryLength = 41;
constexpr size_t kMaxPathLength = 32768;

std::string ReadFileVersion() {
  std::wstring path(kMaxPathLength, L'\0');
  GetModuleFileNameW(nullptr, path.data(), path.size());
  Bytes block(GetFileVersionInfoSizeW(path.c_str(), nullptr));
  if (block.empty() || !GetFileVersionInfoW(path.c_str(), 0, block.size(), block.data())) return {};

  struct Translation {
    WORD language;
    WORD code_page;
  };
  void* value = nullptr;
  UINT size = 0;
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &size) ||
      size < sizeof(Translation)) {
    return {};
  }
  const auto [language, code_page] = *static_cast<const Translation*>(value);
  const WString key = Str_Format(L"\\StringFileInfo\\%04x%04x\\FileVersion", language, code_page);
  if (!VerQueryValueW(block.data(), key.c_str(), &value, &size) || size == 0) return {};
  return Str_WideToAnsi(static_cast<const wchar_t*>(value));
}

}  // namespace

std::string Net_GetFileVersion() {
  static const std::string version = ReadFileVersion();
  return version.empty() ? "3.0" : version;
}

std::string Net_MakeRandomDigits(size_t count) {
  std::random_device random;
  std::string digits(count, '0');
  for (char& digit : digits) digit += random() % 10;
  return digits;
}

std::string Net_MakeBoundary() {
  return ("----=_WIRREL30_" + Net_GetFileVersion() + "_" + Net_MakeRandomDigits(kBoundaryLength))
      .substr(0, kBoundaryLength);
}
