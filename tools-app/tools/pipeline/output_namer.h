#pragma once

#include <future>
#include <memory>
#include <unordered_map>
#include <unordered_set>

#include "base/count_signal.h"
#include "base/io/file_system.h"
#include "base/io/replacing_file.h"
#include "base/win/host_folder.h"
#include "tools-app/model/text/name_macros.h"
#include "tools-app/tools/wizard_tool.h"

// What a writer answers when it had nothing to write, and left no file.
inline constexpr ErrCode kWarnNothingWritten =
    Err_Make(ErrFacilityId::kApplication, ErrCommon::kEndOfData, ErrSeverity::kWarning);

// The one code that numbers a name: `number` in the template that `macros` parsed, printed plus
// one and as wide as `count` numbers need.
WString Tool_NumberedName(CNameMacros& macros, int32_t number, int32_t count);

// Names the files of one Save stage from the "General.Destination" settings, and deals with files
// that exist and with files that cannot be written.
class COutputNamer {
 public:
  enum class Outcome { kWritten, kSkipped, kStop };
  // With kCreateNew it must not touch an existing file, and answers kErrFileExists; the path may
  // then be the file's host path, which names the same file.
  using Writer = std::function<ErrCode(const WString& path, FileDisposition disposition)>;

  // A template with another extension than this one (or one of `other_extensions`) keeps it as a
  // part of the name.
  COutputNamer(CWizardTool& tool, CStageListener& listener, WStringView extension,
               size_t file_count, std::initializer_list<WStringView> other_extensions = {});

  // Creates the destination folder. False, with the failure reported, when the run cannot go on.
  bool PrepareFolder();
  // For the macros that only some tools have.
  CNameMacros& Macros() { return macros_; }

  // Writes the next file, named after `source_path`, and lists it among the results. A run names
  // its files as it would in an empty folder, and asks about each name that a file had before
  // the run. Nothing replaces such a file unless the user says so, and nothing replaces one of
  // this run; a file that is not to replace one is written under the next free name, which the
  // user is told.
  // `contents` says, where the file cannot be written, what it was to hold ("Pages 9-12 of a.pdf").
  Outcome WriteNext(WStringView source_path, const Writer& write, WStringView contents = {});
  // The file that WriteNext wrote last, by the path that the results list.
  const WString& LastWritten() const { return last_written_; }

  // Creating a file takes longer than building a small one. Where no question about a name can
  // arise, files may be queued, and are then created in the background while the next ones are
  // built. They end up as WriteNext would have left them. Call Flush before WriteNext and at the
  // end; both are false when the run is to stop.
  bool CanQueue(WStringView source_path);
  bool Queue(WStringView source_path, Bytes content);
  bool Flush();

 private:
  struct QueuedFile {
    WString source_path;
    Bytes content;
    WString path;
    WString host_path;  // where it is created, when that differs
    ErrCode code = kOk;
    int32_t number_before = 0;  // the template's number before the file was named
  };

  void StartBatch();
  // False, with the queue emptied, once the run is cancelled.
  bool KeepsOn();
  bool FinishBatch();
  // Where Wine searches whole folders for names, a new file is best created by its host path.
  WString HostPath(const WString& path);
  WString NextPath(WStringView source_path);
  // The one place where a name takes a number: the template as parsed, with `number`.
  WString NumberedPath(WStringView folder, int32_t number);
  // The name that WriteNext would give the file where nothing in the folder holds it: the next
  // name that this run has not given a file as its own. A name that a file took as the user
  // answered may be one, which that file's name then displaces.
  WString OwnPath(WStringView source_path);
  // OwnPath, which no later file is then given as its own.
  WString ClaimOwnPath(WStringView source_path);
  static WString NumberTag();
  // No later file of the run takes this name.
  void GiveUp(const WString& path);
  // The folder in which the name's own folder part puts the files.
  WString WithNameFolder(WStringView folder) const;
  // Puts "_<Auto Number>" after the device's part of a template that begins with a device's name.
  // False where the device's name comes from a macro.
  bool NumberDeviceName();
  // Whether this run wrote the file, or gave up its name to a file that was there.
  bool IsOwnName(const WString& path) const;
  // Creates the file if nothing has the name. False when something has it: a file or a folder.
  bool TryNew(const WString& path, const Writer& write, ErrCode* code);
  // The next file is kept from one that was there at `kept`: the template's numbers go on past
  // every name that is taken.
  // `told` says why the file does not take the name `kept`.
  Outcome WriteBeside(const WString& kept, const Writer& write, ErrCode told);
  // Makes a name that the user chose into an output path.
  WString Normalise(const WString& path) const;
  Outcome Finish(ErrCode code, WString path, const Writer& write);
  // After "Automatic": the name that the next file would have had in a folder of this run's own.
  WString NaturalPath(WStringView source_path);
  // Finish, telling the user of the name that was taken, if any, which the file did not get.
  Outcome FinishRenamed(ErrCode code, const WString& path, const Writer& write);

  CWizardTool& tool_;
  CStageListener& listener_;
  CNameMacros macros_;
  WString template_;
  // Typed before the name: a folder below the destination, or one in its place when it is whole.
  WString name_folder_;
  WString given_template_;  // before this run numbered its own files
  // Whether a name that is taken moves the file to the next number without a question: the user
  // numbered the files, or chose "Automatic".
  bool numbers_past_taken_ = false;
  std::unordered_set<WString> given_up_;  // by Path_Key
  // Each name that the run gave a file as its own, before any answer; by Path_Key.
  std::unordered_set<WString> own_names_;
  std::unordered_map<WString, int32_t> next_beside_numbers_;  // by the kept name's Path_Key
  WString extension_;
  WString folder_;
  bool use_source_folder_;
  int32_t file_count_;
  int32_t auto_number_ = -1;
  std::optional<StageAnswer> standing_answer_;
  bool automatic_ = false;  // "Automatic" was answered
  // The template and the count that name the files as if "Automatic" had not been answered.
  WString natural_template_;
  int32_t natural_number_ = -1;
  // The name that the file being written found taken, after "Automatic".
  WString taken_;
  ErrCode taken_told_ = kOk;  // why the file did not take it
  WString last_written_;
  // What the file that WriteNext writes is to hold, for its failure.
  WString contents_;
  std::vector<QueuedFile> queue_;
  std::unordered_map<WString, CHostFolder> host_folders_;  // each read once
  std::vector<QueuedFile> batch_;
  std::unique_ptr<CReplacingFile[]> batch_files_;  // one for each of `batch_`
  CCountSignal batch_created_;                     // how many of `batch_` the creator is done with
  // They use the batch, so they end first.
  std::future<void> batch_creator_;
  std::future<void> batch_writer_;
};
