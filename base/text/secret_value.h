#pragma once

#include <span>
#include <vector>

#include "base/types.h"

// A word of a command line with the value that it gives after "=" or ":" as asterisks where its
// name is that of a password or another secret, as "/UserPassword=secret" or "-pwd:secret"; any
// other word as it is. A message that names a word it does not take goes to logs that keep it.
WString Str_HideSecretValue(WStringView word);

// Whether a switch names a password or another secret and gives no value of its own, as
// "/UserPassword" or "-pwd:", so that the word after it is the secret, as many programs take it.
// Asterisks in place of a secret value.
inline constexpr WStringView kHiddenWord = W("****");

bool Str_LeavesSecretToNextWord(WStringView word);

// The words of a command line as a message may name them: each secret value as asterisks, whether
// it stands in its word or in the word after the switch that names it.
std::vector<WString> Str_HideSecretValues(std::span<const WString> words);

// A text that holds several words of a command line, such as the rest of a line after a quote
// that is not closed, with every secret value in it as asterisks; the first word too where a
// switch before the text leaves it the secret.
WString Str_HideSecretsInText(WStringView text, bool first_is_secret = false);
