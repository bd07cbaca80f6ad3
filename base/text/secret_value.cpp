#include "base/text/secret_value.h"

#include <algorithm>

#include "base/text/string_util.h"

namespace {

// Parts of the names that users give a password, a key or a token, whatever the words around them.
constexpr WStringView kSecretStems[] = {W("pass"), W("pwd"), W("secret"), W("token")};

// The name of a switch less the "/", "-" or "--" before it, and the quotes that shells may put
// before a whole word.
WStringView NameOf(WStringView name) {
  return name.substr(std::min(name.find_first_not_of(W("\"/-")), name.size()));
}

}  // namespace

bool Str_NamesSecret(WStringView name, WStringView) {
  const WString lower = Str_ToLower(name);
  return std::ranges::any_of(kSecretStems,
                             [&](WStringView stem) { return lower.find(stem) != lower.npos; });
}

WString Str_HideSecretValue(WStringView word, const SecretSwitchTest& is_secret) {
  const size_t separator = word.find_first_of(W("=:"));
  if (separator == word.npos || separator == 0) return WString(word);
  const WStringView name = NameOf(word.substr(0, separator));
  if (name.empty() || !is_secret(name, word.substr(separator + 1))) return WString(word);
  return WString(word.substr(0, separator + 1)) + WString(kHiddenWord);
}

std::optional<WStringView> Str_NameLeavingValueToNextWord(WStringView word) {
  // Only a switch: a file named "passwords.pdf" leaves nothing to the word after it.
  if (!word.starts_with('/') && !word.starts_with('-')) return std::nullopt;
  const size_t separator = word.find_first_of(W("=:"));
  if (separator != word.npos && separator + 1 != word.size()) return std::nullopt;
  const WStringView name = NameOf(word.substr(0, separator));
  if (name.empty()) return std::nullopt;
  return name;
}

WString Str_HideSecretsInText(WStringView text, const SecretSwitchTest& is_secret,
                              std::optional<WStringView> first_is_value_of) {
  constexpr WStringView kBlanks = W(" \t");
  WString shown;
  std::optional<WStringView> value_of = first_is_value_of;
  size_t start = std::min(text.find_first_not_of(kBlanks), text.size());
  shown.append(text.substr(0, start));
  while (start < text.size()) {
    const size_t end = std::min(text.find_first_of(kBlanks, start), text.size());
    const WStringView word = text.substr(start, end - start);
    const bool hidden = value_of && is_secret(*value_of, word);
    shown += hidden ? WString(kHiddenWord) : Str_HideSecretValue(word, is_secret);
    // Quotes may stand before a switch, as shells put them around a whole word.
    const WStringView bare = word.substr(std::min(word.find_first_not_of('"'), word.size()));
    value_of = hidden ? std::nullopt : Str_NameLeavingValueToNextWord(bare);
    start = std::min(text.find_first_not_of(kBlanks, end), text.size());
    shown.append(text.substr(end, start - end));
  }
  return shown;
}

std::vector<WString> Str_HideSecretValues(std::span<const WString> words,
                                          const SecretSwitchTest& is_secret) {
  std::vector<WString> shown;
  std::optional<WStringView> value_of;
  for (const WString& word : words) {
    const bool hidden = value_of && is_secret(*value_of, word);
    shown.push_back(hidden ? WString(kHiddenWord) : Str_HideSecretValue(word, is_secret));
    value_of = hidden ? std::nullopt : Str_NameLeavingValueToNextWord(word);
  }
  return shown;
}
