#pragma once

#include <span>
#include <utility>

#include "base/types.h"

// How the printing of one document ended.
enum class PrintOutcome {
  kPrinted,
  kNotOpened,      // the application would not open it
  kNotPrinted,     // the application refused to print it
  kNoJobsInTime,   // its print jobs did not reach the driver, or did not end, in the time allowed
  kNoApplication,  // the application that prints it could not be started
};

using FailedDocument = std::pair<WString, PrintOutcome>;

// The translated report of the documents that failed, each with its cause; the first `most` are
// named and the rest counted.
WString Conv_DescribeFailures(std::span<const FailedDocument> failed, size_t most);
