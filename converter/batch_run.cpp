#include "converter/batch_run.h"

#include "base/io/file_system.h"
#include "base/text/string_util.h"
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
  group_documents_ = tree_.Documents(info.app);
  group_done_ = 0;
  again_.clear();
  worker_ = std::make_unique<CPrintWorker>(
      CPrintWorker::Task{.app = info.app,
                         .documents = group_documents_,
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
  ++group_done_;
  // The version that arrived meanwhile stays on the list for the next group.
  if (!again_.erase(Path_Key(path))) tree_.RemoveItemByPath(path);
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

void CBatchRun::OnNewVersion(const WString& path) {
  // The worker tells of each document as it is done, in order: the first one not yet told of is
  // the only one it may be printing, and the later ones it opens as they are now. One told of is
  // off the list, and the arrival has listed it anew.
  if (!IsRunning() || group_done_ >= group_documents_.size() ||
      Path_Key(group_documents_[group_done_]) != Path_Key(path))
    return;
  again_.insert(Path_Key(path));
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
