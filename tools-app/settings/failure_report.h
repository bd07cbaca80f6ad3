#pragma once

#include <functional>
#include <span>

#include "base/error.h"
#include "base/types.h"

// Takes one line about something that went wrong.
using FailureReport = std::function<void(WStringView line)>;

// "<subject>: <the code's text>. <details>", on one line.
WString App_DescribeFailure(WStringView subject, ErrCode code, WStringView details = {});
// The subject of a failure on a page of a file, the page counted from 0.
WString App_PageSubject(WStringView path, uint32_t page);
// The subject of a failure of a file that a setting names: "<key>: <file>".
WString App_KeyedFileSubject(WStringView key, WStringView file);
// The key that a subject of App_KeyedFileSubject begins with, or the whole subject.
WStringView App_SubjectKey(WStringView subject);

// Writes a line to the inherited handle, else to the console of the parent process.
void App_WriteStandardError(WStringView line);
// The same for the standard output, where what was asked for goes: the usage text.
void App_WriteStandardOutput(WStringView line);
// Many lines at once, as one write.
void App_WriteStandardOutputLines(std::span<const WString> lines);
