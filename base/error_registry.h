#pragma once

#include <map>
#include <mutex>
#include <span>
#include <string>

#include "base/error.h"

struct ErrMessage {
  uint32_t code;
  const char* text;
};

// The name and the table are static data, which the registry never copies.
struct ErrFacility {
  ErrFacilityId id;
  std::span<const ErrMessage> messages;
  const char* name;
};

enum class ErrTextKind { kSeverity = 0, kFacility = 1, kMessage = 2 };

// Names and message tables of all facilities. Those of the engines, codecs and libraries are
// known from the first use; the application keeps the texts of its own codes.
class CErrorRegistry {
 public:
  static CErrorRegistry& Get();

  // Empty when unknown. The system's texts end with a line break.
  std::string GetName(ErrFacilityId id) const;
  std::string GetMessageText(ErrFacilityId id, uint32_t code) const;
  void SetSubject(ErrCode code, std::string subject);
  std::string GetSubject(ErrCode code) const;

 private:
  CErrorRegistry();
  // The first registration of an id wins.
  void Add(const ErrFacility& facility);

  mutable std::mutex mutex_;
  std::map<ErrFacilityId, ErrFacility> facilities_;
  std::map<ErrCode, std::string> subjects_;
};

// The ANSI text of one aspect of a code; empty when there is none.
std::string Err_GetText(ErrCode code, ErrTextKind kind);

// What the latest failure with a code was about, such as the name of a filter that could not be
// decoded, for the message that reports it. Codes that take a subject have every failure that
// returns them set one.
void Err_SetSubject(ErrCode code, std::string subject);
// Empty when none was set.
std::string Err_GetSubject(ErrCode code);
// Sets the subject and returns the code, for a failure that names what it is about.
ErrCode Err_FailWith(ErrCode code, std::string subject);

// The same into a buffer, which may be null to measure. Returns the length with the NUL, negated
// for a code that is not our own; 0 (-1 for a foreign code) when there is no text.
int Err_GetText(ErrCode code, ErrTextKind kind, char* buffer, int size);
