#pragma once

#include <cstdint>

// Whether a record is the one that all tools share, in the root tree, or the tool's own.
enum class SettingsScope : int32_t { kGlobal, kPrivate };
