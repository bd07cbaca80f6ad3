// How a settings tree is kept in the registry.

#include <algorithm>
#include <cstring>

#include "base/text/unicode.h"
#include "base/win/scoped_handle.h"
#include "tools-app/settings/app_util.h"
#include "tools-app/settings/setting_rule.h"
#include "tools-app/settings/settings_tree.h"

#include <wincrypt.h>

namespace {

using Entries = std::vector<CSettingsEntry*>;

// Precedes a protected text. No plain one starts with its own terminator and goes on.
constexpr std::string_view kProtectedMark("\0\0DPAPI\1", 8);

struct StoredValue {
  DWORD type = REG_BINARY;
  Bytes data;
};

HKEY RootKey(SettingsRoot root) {
  return root == SettingsRoot::kUser ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE;
}

WString BasePath(WStringView subkey) {
  return App_JoinRegistryPath({kAppRegistryKey, W("Settings"), subkey});
}

// The subkey and the value name. A key without a dot is the default value of a subkey that lacks
// the key's last character: stored settings depend on it.
std::pair<WString, WString> Locate(WStringView key) {
  const size_t dot = std::min(key.rfind('.'), key.size() - 1);
  WString path(key.substr(0, dot));
  std::ranges::replace(path, '.', '\\');
  return {path, WString(key.substr(dot + 1))};
}

// Encrypts or decrypts for the current user.
template <typename Call>
std::optional<Bytes> Transform(ByteSpan input, Call call) {
  DATA_BLOB in = {static_cast<DWORD>(input.size()), const_cast<BYTE*>(input.data())};
  DATA_BLOB out = {};
  if (!call(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out)) return {};
  const CScopedResource<HLOCAL, LocalFree> owner(out.pbData);
  return ToBytes({out.pbData, out.cbData});
}

std::optional<StoredValue> EncodeText(const CSettingsEntry& entry) {
  const Bytes plain = Str_ToUtf16Bytes(entry.GetText() + WChar{0}, ByteOrder::kLittle);
  if (!Set_IsSecret(entry.Row(), entry.GetText())) {
    return StoredValue{entry.Row().flags & kSettingPlainString ? DWORD{REG_SZ} : REG_BINARY, plain};
  }
  std::optional<Bytes> sealed = Transform(plain, CryptProtectData);
  if (!sealed) return std::nullopt;
  sealed->insert(sealed->begin(), kProtectedMark.begin(), kProtectedMark.end());
  return StoredValue{REG_BINARY, *sealed};
}

template <typename T>
Bytes BytesOf(T number) {
  return ToBytes({reinterpret_cast<const uint8_t*>(&number), sizeof(number)});
}

std::optional<StoredValue> Encode(const CSettingsEntry& entry) {
  switch (entry.Kind()) {
    case SettingKind::kInteger:
      return StoredValue{REG_DWORD, BytesOf(entry.GetInt())};
    case SettingKind::kReal:
      return StoredValue{REG_BINARY, BytesOf(entry.GetReal())};
    case SettingKind::kText:
      return EncodeText(entry);
    default:
      return StoredValue{REG_BINARY,
                         entry.GetBinary().empty() ? Bytes(2) : ToBytes(entry.GetBinary())};
  }
}

// A shorter value fills the low bytes; a longer one is not ours.
template <typename T>
std::optional<T> NumberOf(ByteSpan data) {
  if (data.size() > sizeof(T)) return std::nullopt;
  T number = 0;
  std::ranges::copy(data, reinterpret_cast<uint8_t*>(&number));
  return number;
}

// Whether the stored value is of the kind that Encode writes for the entry. A shorter number fills
// the low bytes, as of an integer kept in fewer bytes; a value of another kind is not read as one.
bool FitsKind(const StoredValue& value, SettingKind kind) {
  switch (kind) {
    case SettingKind::kInteger:
      return (value.type == REG_DWORD || value.type == REG_BINARY) &&
             value.data.size() <= sizeof(int32_t);
    case SettingKind::kReal:
      return value.type == REG_BINARY && value.data.size() == sizeof(double);
    case SettingKind::kText:
      return (value.type == REG_BINARY || value.type == REG_SZ) && value.data.size() % 2 == 0;
    default:
      return value.type == REG_BINARY;
  }
}

// The plain text of a protected value, or nothing when its seal does not open: damaged, or sealed
// for another account or machine. Such a value is no more read than one of another kind.
std::optional<Bytes> UnsealSecret(ByteSpan stored) {
  if (!AsText(stored).starts_with(kProtectedMark)) return ToBytes(stored);
  std::optional<Bytes> plain = Transform(stored.subspan(kProtectedMark.size()), CryptUnprotectData);
  if (!plain || plain->size() % 2 != 0) return std::nullopt;
  return plain;
}

// Whether the stored value was read into the entry. One that was not leaves the entry at its
// default, to be named where it is used, and stays as stored.
bool ReadInto(const StoredValue& value, CSettingsEntry* entry) {
  if (!FitsKind(value, entry->Kind())) return false;
  switch (entry->Kind()) {
    case SettingKind::kInteger:
      entry->SetInt(NumberOf<int32_t>(value.data).value_or(entry->GetInt()));
      return true;
    case SettingKind::kReal:
      entry->SetReal(NumberOf<double>(value.data).value_or(entry->GetReal()));
      return true;
    case SettingKind::kText: {
      const std::optional<Bytes> plain = UnsealSecret(value.data);
      if (!plain) return false;
      entry->SetText(Str_FromUtf16Bytes(*plain, ByteOrder::kLittle).c_str());
      return true;
    }
    default:
      if (!value.data.empty()) entry->SetBinary(value.data);
      return true;
  }
}

void Decode(const StoredValue& value, CSettingsEntry* entry) {
  if (!ReadInto(value, entry)) entry->MarkUnread();
}

std::optional<StoredValue> ReadStored(HKEY base, WStringView setting) {
  const auto [path, name] = Locate(setting);
  CScopedRegKey key;
  StoredValue value;
  DWORD size = 0;
  const auto query = [&, &name = name](BYTE* data) {
    return RegQueryValueExW(key.Get(), name.c_str(), nullptr, &value.type, data, &size) ==
           ERROR_SUCCESS;
  };
  if (RegOpenKeyExW(base, path.c_str(), 0, KEY_READ, key.Receive()) != ERROR_SUCCESS) return {};
  if (!query(nullptr)) return {};
  value.data.resize(size);
  if (!query(value.data.data())) return {};
  value.data.resize(size);
  return value;
}

void ReadValue(HKEY base, CSettingsEntry* entry) {
  if (std::optional<StoredValue> value = ReadStored(base, entry->Key())) Decode(*value, entry);
}

CScopedRegKey CreateKey(HKEY parent, const WString& path) {
  CScopedRegKey key;
  RegCreateKeyExW(parent, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                  nullptr, key.Receive(), nullptr);
  return key;
}

void WriteStored(HKEY base, WStringView setting, const std::optional<StoredValue>& value) {
  const auto [path, name] = Locate(setting);
  const CScopedRegKey key = CreateKey(base, path);
  if (value) {
    RegSetValueExW(key.Get(), name.c_str(), 0, value->type, value->data.data(),
                   static_cast<DWORD>(value->data.size()));
  } else {
    RegDeleteValueW(key.Get(), name.c_str());
  }
}

void DeleteSubkeys(HKEY key) {
  wchar_t name[MAX_PATH + 1];
  while (RegEnumKeyW(key, 0, name, std::size(name)) == ERROR_SUCCESS) {
    if (RegDeleteTreeW(key, name) != ERROR_SUCCESS) return;
  }
}

bool Load(const Entries& entries, WStringView subkey, SettingsRoot root) {
  CScopedRegKey base;
  if (RegOpenKeyExW(RootKey(root), BasePath(subkey).c_str(), 0, KEY_READ, base.Receive()) ==
      ERROR_SUCCESS) {
    for (CSettingsEntry* entry : entries) ReadValue(base.Get(), entry);
  }
  return !entries.empty();
}

bool Save(const Entries& entries, WStringView subkey, SettingsRoot root, bool rebuild) {
  if (entries.empty()) return false;
  const CScopedRegKey base = CreateKey(RootKey(root), BasePath(subkey));
  if (!base) return false;
  // A value that could not be read is kept as it is stored until the setting is given another.
  std::vector<std::pair<const CSettingsEntry*, std::optional<StoredValue>>> values;
  for (const CSettingsEntry* entry : entries) {
    values.emplace_back(entry,
                        entry->IsUnread() ? ReadStored(base.Get(), entry->Key()) : Encode(*entry));
  }
  if (rebuild) DeleteSubkeys(base.Get());
  for (const auto& [entry, value] : values) WriteStored(base.Get(), entry->Key(), value);
  return true;
}

Entries Only(CSettingsEntry& entry) {
  return entry.Kind() == SettingKind::kNull ? Entries() : Entries{&entry};
}

}  // namespace

bool CSettingsTree::LoadAll(WStringView prefix, WStringView subkey, SettingsRoot root) {
  return Load(FindGroup(prefix), subkey, root);
}

bool CSettingsTree::LoadOne(WStringView key, WStringView subkey, SettingsRoot root) {
  return Load(Only(GetEntry(key)), subkey, root);
}

bool CSettingsTree::SaveAll(WStringView prefix, WStringView subkey, SettingsRoot root) {
  return Save(FindGroup(prefix), subkey, root, prefix.empty() && !subkey.empty());
}

bool CSettingsTree::SaveOne(WStringView key, WStringView subkey, SettingsRoot root) {
  return Save(Only(GetEntry(key)), subkey, root, false);
}
