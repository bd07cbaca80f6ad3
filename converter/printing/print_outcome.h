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
  kUnknownType,    // no document type takes a file of its extension
};

using FailedDocument = std::pair<WString, PrintOutcome>;

// The translated list of the documents that failed, each with its cause, one a line.
WString Conv_ListFailures(std::span<const FailedDocument> failed);
