#pragma once

#include <cstdint>

#include "base/error.h"

// Damage is said alike by every decoder of pictures and of their data: a decoder tells how much it
// read whole of what its data should have given, in its own units (rows, lines, frames), and
// whether it met a code that it could not read; this one policy turns that into the outcome. The
// codes are those of the picture formats, whose files are where a user meets them.
inline constexpr ErrCode kErrDataDamaged =
    Err_Make(ErrFacilityId::kFormatBase, ErrCommon::kFileCorrupted);
inline constexpr ErrCode kWarnDataDamaged =
    Err_Make(ErrFacilityId::kFormatBase, ErrCommon::kFileCorrupted, ErrSeverity::kWarning);

// Data that gave all that its reader needs of it is whole, whatever it lacks after that (an end
// code, a checksum) or holds: its writer meant it so. Where what is needed is not known (0), the
// decoder's own outcome stands.
constexpr ErrCode Flt_OutcomeOfNeeded(ErrCode decoded, uint64_t needed, uint64_t got) {
  return needed != 0 && got >= needed ? kOk : decoded;
}

struct DamageReport {
  // 0: the data does not say how much it holds, and only a bad code is damage (data cut short is
  // a bad code then, as a stream that lacks its end).
  uint64_t expected = 0;
  uint64_t got = 0;
  bool bad_code = false;

  // What was read is kept and the rest named: a warning. Damaged data of which nothing could be
  // read is refused, since a blank picture said to be damaged is no picture at all.
  constexpr ErrCode Outcome() const {
    if (got == 0 && (expected != 0 || bad_code)) return kErrDataDamaged;
    return bad_code || got < expected ? kWarnDataDamaged : kOk;
  }
};
