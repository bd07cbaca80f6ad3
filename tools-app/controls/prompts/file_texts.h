#pragma once

#include <cstdint>
#include <string>

#include "base/win/windows.h"

enum class FileSizeStyle {
  kFull,     // 1536 bytes (1.50 KB)
  kCompact,  // 1536(1.50 KB)
  kScaled,   // 1.50 KB
  kDigits,   // 1536
};

std::wstring App_FormatFileSize(uint64_t size, FileSizeStyle style = FileSizeStyle::kFull);
// The user's long date and, unless it is midnight, the time; "Unknown" for a zero time.
std::wstring App_FormatFileTime(FILETIME local_time);
