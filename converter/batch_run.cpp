#include "converter/batch_run.h"

#include "ui/translation.h"

CBatchRun::CBatchRun(Host* host, HWND window, CMyTreeView* tree, CWindowTasks* tasks,
                     WString printer)
    : host_(*host), window_(window), tree_(*tree), tasks_(*tasks), printer_(std::move(printer)) {}

CBatchRun::~CBatchRun() { Stop(); }

void CBatchRun::Start() {
  if (IsRunning()) return;
  for (const OfficeAppInfo& info : kOfficeApps) {
    if (!tree_.Documents(info.app).empty()) return StartGroup(info);
  }
}

void CBatchRun::Stop() {
  if (worker_) worker_->Stop();
  worker_.reset();
  printer_changer_.Restore();
}

std::optional<LRESULT> CBatchRun::OnDriverMessage(UINT message, LPARAM job_id) {
  return driver_.OnMessage(message, job_id, worker_ ? &worker_->Jobs() : nullptr);
}

void CBatchRun::StartGroup(const OfficeAppInfo& info) {
  // The documents would otherwise come out of the user's real printer.
  if (!driver_.Announce(window_) || !printer_changer_.SetDefault(printer_)) {
    host_.ShowProblem(Ui_Format(
        L"'%s' can't be made the default printer. The documents will not be processed.", printer_));
    return;
  }
  worker_ = std::make_unique<CPrintWorker>(
      CPrintWorker::Task{.app = info.app,
                         .documents = tree_.Documents(info.app),
                         .visible = host_.WantsApplicationShown(),
                         .on_document =
                             [this](const WString& path, PrintOutcome outcome) {
                               tasks_.Post([=, this] { OnDocumentDone(path, outcome); });
                             },
                         .on_end =
                             [this, &info](bool started) {
                               tasks_.Post([=, this, &info] { FinishGroup(info, started); });
                             }});
  host_.OnRunChanged();
}

void CBatchRun::OnDocumentDone(const WString& path, PrintOutcome outcome) {
  tree_.RemoveItemByPath(path);
  if (outcome != PrintOutcome::kPrinted) failed_.emplace_back(path, outcome);
}

void CBatchRun::FinishGroup(const OfficeAppInfo& info, bool application_started) {
  Stop();
  if (!application_started) {
    // They leave the tree unconverted, and the report is all that is left of them.
    for (const WString& path : tree_.Documents(info.app))
      failed_.emplace_back(path, PrintOutcome::kNoApplication);
    tree_.SetUnavailable(info.app);
    host_.ShowProblem(Ui_Translate(info.missing_message));
  }
  Start();
  host_.OnRunChanged();
  if (!IsRunning()) ReportFailedDocuments();
}

void CBatchRun::Refuse(const std::vector<WString>& paths) {
  if (paths.empty()) return;
  for (const WString& path : paths) {
    failed_.emplace_back(
        path, Conv_FindApp(path) ? PrintOutcome::kNoApplication : PrintOutcome::kUnknownType);
  }
  if (!IsRunning()) ReportFailedDocuments();
}

void CBatchRun::ReportFailedDocuments() {
  const std::vector<FailedDocument> failed = std::exchange(failed_, {});
  if (!failed.empty()) host_.ShowFailures(Conv_ListFailures(failed));
}
