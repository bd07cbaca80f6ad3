#pragma once

#include <functional>

#include "base/error.h"
#include "base/types.h"

// Takes one line about something that went wrong.
using FailureReport = std::function<void(WStringView line)>;

// "<subject>: <the code's text>", on one line.
WString App_DescribeFailure(WStringView subject, ErrCode code);

// Writes a line to the inherited handle, else to the console of the parent process.
void App_WriteStandardError(WStringView line);

// Says that an input, a page or an output has failed. A command-line run prints the line and ends
// with exit code 1; the wizard has its own dialogs, so there this does nothing.
void App_ReportFailure(WStringView subject, ErrCode code);

// Receives what App_ReportFailure says until the scope ends. One at a time.
class CScopedFailureReport {
 public:
  explicit CScopedFailureReport(FailureReport report);
  CScopedFailureReport(const CScopedFailureReport&) = delete;
  CScopedFailureReport& operator=(const CScopedFailureReport&) = delete;
  ~CScopedFailureReport();
};
