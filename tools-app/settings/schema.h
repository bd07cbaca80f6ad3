#pragma once

#include "base/types.h"

enum class SettingKind { kNull = -1, kInteger = 0, kText = 1, kReal = 2, kBinary = 4 };

// A length in points, which the user gives in the chosen unit.
inline constexpr uint32_t kSettingLength = 0x02;
// A text that the registry holds as REG_SZ.
inline constexpr uint32_t kSettingPlainString = 0x08;
// A password, which is never stored in the clear.
inline constexpr uint32_t kSettingSecret = 0x10;
// A text whose default is the user's documents folder.
inline constexpr uint32_t kSettingDocumentsFolder = 0x20;

struct SettingsValueName {
  WStringView name;
  int32_t value = 0;
};

// One known setting, with the default of its kind.
struct SettingsSchemaEntry {
  WStringView key;
  SettingKind kind = SettingKind::kNull;
  int32_t integer = 0;
  double real = 0;
  WStringView text = {};
  std::span<const SettingsValueName> value_names = {};
  uint32_t flags = 0;
};

std::span<const SettingsSchemaEntry> SettingsSchema();
