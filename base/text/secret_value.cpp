#include "base/text/secret_value.h"

#include <algorithm>

#include "base/text/string_util.h"

namespace {

// Parts of the names that users give a password, a key or a token, whatever the words around them.
constexpr WStringView kSecretStems[] = {W("pass"), W("pwd"), W("secret"), W("token")};
constexpr WStringView kHidden = W("****");

}  // namespace

WString Str_HideSecretValue(WStringView word) {
  const size_t separator = word.find_first_of(W("=:"));
  if (separator == word.npos || separator == 0) return WString(word);
  const WString name = Str_ToLower(word.substr(0, separator));
  const bool secret = std::ranges::any_of(
      kSecretStems, [&](WStringView stem) { return name.find(stem) != name.npos; });
  if (!secret) return WString(word);
  return WString(word.substr(0, separator + 1)) + WString(kHidden);
}
