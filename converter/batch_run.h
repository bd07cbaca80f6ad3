#pragma once

#include <set>

#include "converter/documents/document_tree.h"
#include "converter/driver/driver_link.h"
#include "converter/driver/printer_changer.h"
#include "converter/printing/print_worker.h"
#include "converter/window_tasks.h"

// Prints the tree's documents, one application's at a time, until none is left. The driver is the
// default printer for the time of each such group. For the window thread only.
class CBatchRun {
 public:
  class Host {
   public:
    virtual bool WantsApplicationShown() const = 0;
    virtual void OnRunChanged() = 0;
    // The text is translated.
    virtual void ShowProblem(const WString& text) = 0;
    // The translated list of the documents that could not be converted, one a line.
    virtual void ShowFailures(const WString& list) = 0;

   protected:
    ~Host() = default;
  };

  CBatchRun(Host* host, HWND window, CMyTreeView* tree, CWindowTasks* tasks, WString printer);
  ~CBatchRun();

  bool IsRunning() const { return worker_ != nullptr; }
  // Does nothing while a group runs: the next one takes what has been added.
  void Start();
  // Quits the application and restores the default printer.
  void Stop();
  // Files that no available application prints: they are named with the failures of the run, or
  // at once when none runs.
  void Refuse(const std::vector<WString>& paths);
  // A new version of a listed document has arrived: one that the running group may have opened
  // already is converted again after it.
  void OnNewVersion(const WString& path);
  // The answer, when the message is one of the driver's.
  std::optional<LRESULT> OnDriverMessage(UINT message, LPARAM job_id);

 private:
  void StartGroup(const OfficeAppInfo& info);
  void OnDocumentDone(const WString& path, PrintOutcome outcome);
  void FinishGroup(const OfficeAppInfo& info, bool application_started);
  void ReportFailedDocuments();

  Host& host_;
  const HWND window_;
  CMyTreeView& tree_;
  CWindowTasks& tasks_;
  const WString printer_;
  CDriverLink driver_;
  CPrinterChanger printer_changer_;
  std::unique_ptr<CPrintWorker> worker_;
  std::vector<FailedDocument> failed_;
  // The running group's documents, in the order in which they are printed, and how many are done.
  std::vector<WString> group_documents_;
  size_t group_done_ = 0;
  std::set<WString> again_;  // by Path_Key
};
