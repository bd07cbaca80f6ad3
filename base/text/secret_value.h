#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "base/types.h"

// Whether a switch of a command line gives a secret: by its name, less the "/" or "-" before it,
// and by the value that it gives, in its word or as the word after it ("" where it gives none).
// A program whose switches are settings asks its settings; another asks Str_NamesSecret.
using SecretSwitchTest = std::function<bool(WStringView name, WStringView value)>;

// Whether a name is one that users give a password, a key or a token, by its spelling alone, as
// "UserPassword", "pwd" or "api-token": for a switch that no setting of the program answers for.
bool Str_NamesSecret(WStringView name, WStringView value = {});

// Asterisks in place of a secret value.
inline constexpr WStringView kHiddenWord = W("****");

// A word of a command line with the value that it gives after "=" or ":" as asterisks where the
// test says that it gives a secret, as "/UserPassword=secret" or "-pwd:secret"; any other word as
// it is. A message that names a word it does not take goes to logs that keep it.
WString Str_HideSecretValue(WStringView word, const SecretSwitchTest& is_secret = Str_NamesSecret);

// The name of a switch that gives no value of its own, as "UserPassword" of "/UserPassword" or
// "pwd" of "-pwd:", so that the word after it is its value, as many programs take it.
std::optional<WStringView> Str_NameLeavingValueToNextWord(WStringView word);

// The words of a command line as a message may name them: each secret value as asterisks, whether
// it stands in its word or in the word after the switch that names it.
std::vector<WString> Str_HideSecretValues(std::span<const WString> words,
                                          const SecretSwitchTest& is_secret = Str_NamesSecret);

// A text that holds several words of a command line, such as the rest of a line after a quote
// that is not closed, with every secret value in it as asterisks; the first word too where a
// switch before the text leaves it its value and that is a secret.
WString Str_HideSecretsInText(WStringView text, const SecretSwitchTest& is_secret,
                              std::optional<WStringView> first_is_value_of = std::nullopt);
