#include "base/text/secret_value.h"

#include <algorithm>

#include "base/text/string_util.h"

namespace {

// Parts of the names that users give a password, a key or a token, whatever the words around them.
constexpr WStringView kSecretStems[] = {W("pass"), W("pwd"), W("secret"), W("token")};

bool NamesSecret(WStringView name) {
  const WString lower = Str_ToLower(name);
  return std::ranges::any_of(kSecretStems,
                             [&](WStringView stem) { return lower.find(stem) != lower.npos; });
}

}  // namespace

WString Str_HideSecretValue(WStringView word) {
  const size_t separator = word.find_first_of(W("=:"));
  if (separator == word.npos || separator == 0) return WString(word);
  if (!NamesSecret(word.substr(0, separator))) return WString(word);
  return WString(word.substr(0, separator + 1)) + WString(kHiddenWord);
}

bool Str_LeavesSecretToNextWord(WStringView word) {
  // Only a switch: a file named "passwords.pdf" leaves nothing to the word after it.
  if (!word.starts_with('/') && !word.starts_with('-')) return false;
  const size_t separator = word.find_first_of(W("=:"));
  if (separator != word.npos && separator + 1 != word.size()) return false;
  return NamesSecret(word.substr(0, separator));
}

WString Str_HideSecretsInText(WStringView text, bool first_is_secret) {
  constexpr WStringView kBlanks = W(" \t");
  WString shown;
  bool secret_next = first_is_secret;
  size_t start = std::min(text.find_first_not_of(kBlanks), text.size());
  shown.append(text.substr(0, start));
  while (start < text.size()) {
    const size_t end = std::min(text.find_first_of(kBlanks, start), text.size());
    const WStringView word = text.substr(start, end - start);
    // Quotes may stand before a switch, as shells put them around a whole word.
    const WStringView bare = word.substr(std::min(word.find_first_not_of('"'), word.size()));
    shown += secret_next ? WString(kHiddenWord) : Str_HideSecretValue(word);
    secret_next = !secret_next && Str_LeavesSecretToNextWord(bare);
    start = std::min(text.find_first_not_of(kBlanks, end), text.size());
    shown.append(text.substr(end, start - end));
  }
  return shown;
}

std::vector<WString> Str_HideSecretValues(std::span<const WString> words) {
  std::vector<WString> shown;
  bool secret_next = false;
  for (const WString& word : words) {
    shown.push_back(secret_next ? WString(kHiddenWord) : Str_HideSecretValue(word));
    secret_next = !secret_next && Str_LeavesSecretToNextWord(word);
  }
  return shown;
}
