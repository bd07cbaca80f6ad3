#pragma once

#include "base/types.h"

// A word of a command line with the value that it gives after "=" or ":" as asterisks where its
// name is that of a password or another secret, as "/UserPassword=secret" or "-pwd:secret"; any
// other word as it is. A message that names a word it does not take goes to logs that keep it.
WString Str_HideSecretValue(WStringView word);
