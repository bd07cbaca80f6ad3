#include "base/error_registry.h"

#include <algorithm>

#include "base/error_messages.h"
#include "base/text/string_util.h"

namespace {

const char* FindMessage(std::span<const ErrMessage> table, uint32_t code) {
  const auto row = std::ranges::find(table, code, &ErrMessage::code);
  return row == table.end() ? nullptr : row->text;
}

}  // namespace

CErrorRegistry::CErrorRegistry() {
  for (const ErrFacility& facility : Err_KnownFacilities()) Add(facility);
}

CErrorRegistry& CErrorRegistry::Get() {
  static CErrorRegistry registry;
  return registry;
}

void CErrorRegistry::Add(const ErrFacility& facility) {
  const std::lock_guard lock(mutex_);
  facilities_.emplace(facility.id, facility);
}

std::string CErrorRegistry::GetName(ErrFacilityId id) const {
  const std::lock_guard lock(mutex_);
  const auto entry = facilities_.find(id);
  return entry == facilities_.end() ? "" : entry->second.name;
}

std::string CErrorRegistry::GetMessageText(ErrFacilityId id, uint32_t code) const {
  if (id == ErrFacilityId::kSystem) return Err_SystemMessage(code);

  const std::lock_guard lock(mutex_);
  const auto entry = facilities_.find(id);
  const char* text =
      entry == facilities_.end() ? nullptr : FindMessage(entry->second.messages, code);
  if (!text) text = FindMessage(Err_CommonMessages(), code);
  return text ? text : "";
}

void CErrorRegistry::SetSubject(ErrCode code, std::string subject) {
  const std::lock_guard lock(mutex_);
  subjects_[code] = std::move(subject);
}

std::string CErrorRegistry::GetSubject(ErrCode code) const {
  const std::lock_guard lock(mutex_);
  const auto entry = subjects_.find(code);
  return entry == subjects_.end() ? "" : entry->second;
}

void Err_SetSubject(ErrCode code, std::string subject) {
  CErrorRegistry::Get().SetSubject(code, std::move(subject));
}

std::string Err_GetSubject(ErrCode code) { return CErrorRegistry::Get().GetSubject(code); }

ErrCode Err_FailWith(ErrCode code, std::string subject) {
  Err_SetSubject(code, std::move(subject));
  return code;
}

std::string Err_GetText(ErrCode code, ErrTextKind kind) {
  static constexpr const char* kSeverities[] = {"Success", "Warning", "Error", "Failure"};
  switch (kind) {
    case ErrTextKind::kSeverity:
      return kSeverities[static_cast<size_t>(Err_Severity(code))];
    case ErrTextKind::kFacility:
      return CErrorRegistry::Get().GetName(Err_Facility(code));
    case ErrTextKind::kMessage:
      return CErrorRegistry::Get().GetMessageText(Err_Facility(code), Err_Number(code));
  }
  return {};
}

int Err_GetText(ErrCode code, ErrTextKind kind, char* buffer, int size) {
  if (kind < ErrTextKind::kSeverity || kind > ErrTextKind::kMessage) return -1;
  const std::string text = Err_GetText(code, kind);
  if (text.empty()) return Err_IsOwn(code) ? 0 : -1;
  const int length = Str_CopyTruncA(buffer, size, text);
  return Err_IsOwn(code) ? length : -length;
}
