#include "converter/printing/print_worker.h"

#include "base/win/dispatch.h"
#include "converter/printing/office_printer.h"
#include "ui/message_loop.h"

CPrintWorker::CPrintWorker(Task task)
    : task_(std::move(task)),
      jobs_(task_.timing),
      ended_(CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      thread_(&CPrintWorker::Run, this) {}

CPrintWorker::~CPrintWorker() { Stop(); }

void CPrintWorker::Stop() {
  if (!thread_.joinable()) return;
  jobs_.Cancel();
  // The application may be inside a call that waits for the driver, which waits for our window.
  Ui_ServeSentMessagesUntil(ended_.Get());
  thread_.join();
}

void CPrintWorker::Run() {
  task_.on_end(PrintAll());
  SetEvent(ended_.Get());
}

bool CPrintWorker::PrintAll() {
  const CComApartment apartment;
  const std::unique_ptr<COfficePrinter> printer =
      COfficePrinter::Start(task_.app, task_.visible, jobs_);
  if (!printer) return false;
  for (const WString& path : task_.documents) {
    if (jobs_.IsCancelled()) break;
    task_.on_document(path, PrintDocument(*printer, path));
  }
  return true;
}

PrintOutcome CPrintWorker::PrintDocument(COfficePrinter& printer, const WString& path) {
  if (!printer.Open(path)) return PrintOutcome::kNotOpened;
  jobs_.BeginDocument(path, task_.app == OfficeApp::kExcel);
  const PrintOutcome outcome = !printer.Print()       ? PrintOutcome::kNotPrinted
                               : !jobs_.WaitForJobs() ? PrintOutcome::kNoJobsInTime
                                                      : PrintOutcome::kPrinted;
  jobs_.EndDocument();
  printer.Close();
  return outcome;
}
