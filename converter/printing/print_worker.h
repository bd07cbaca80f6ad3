#pragma once

#include <thread>

#include "converter/documents/document_types.h"
#include "converter/printing/print_jobs.h"
#include "converter/printing/print_outcome.h"

class COfficePrinter;

// Prints the documents of one application on a thread of its own.
class CPrintWorker {
 public:
  struct Task {
    OfficeApp app;
    std::vector<WString> documents;
    bool visible = false;
    PrintTiming timing;
    // Both are called on the worker's thread. The last comes after the application has quit.
    std::function<void(const WString& path, PrintOutcome outcome)> on_document;
    std::function<void(bool application_started)> on_end;
  };

  explicit CPrintWorker(Task task);
  // Gives up the remaining documents and waits for the application to quit.
  ~CPrintWorker();

  CPrintJobs& Jobs() { return jobs_; }
  // The same, for an owner whose window must go on answering the driver meanwhile.
  void Stop();

 private:
  void Run();
  bool PrintAll();
  PrintOutcome PrintDocument(COfficePrinter& printer, const WString& path);

  const Task task_;
  CPrintJobs jobs_;
  const CScopedHandle ended_;
  std::thread thread_;
};
