#pragma once

#include <string>

// The program's file version; "3.0" when it has no version resource.
std::string Net_GetFileVersion();
std::string Net_MakeRandomDigits(size_t count);
// A new multipart boundary of 41 characters.
std::string Net_MakeBoundary();
