#include "net/mime/identifiers.h"

#include <random>

#include "base/text/unicode.h"
#include "base/win/version_resource.h"

namespace {

constexpr size_t kBoundaryLength = 41;

}  // namespace

std::string Net_GetFileVersion() {
  static const std::string version = Str_WideToAnsi(Sys_GetVersionText(L"FileVersion"));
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
