#pragma once

#include <memory>

#include "converter/documents/document_types.h"

class CPrintJobs;

// An application that prints documents to the default printer, driven by automation. It lives on
// one thread, inside a COM apartment, and is quit when this object ends.
class COfficePrinter {
 public:
  // Null when the application cannot be started.
  static std::unique_ptr<COfficePrinter> Start(OfficeApp app, bool visible, const CPrintJobs& jobs);
  virtual ~COfficePrinter() = default;

  // Read-only, and with macros off.
  virtual bool Open(WStringView path) = 0;
  virtual bool Print() = 0;
  // Never saves.
  virtual void Close() = 0;
};
