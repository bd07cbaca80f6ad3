#include "tools-app/tools/pipeline/output_namer.h"

#include <algorithm>
#include <utility>

#include "base/checked_math.h"
#include "base/io/file_system.h"
#include "base/io/replacing_file.h"
#include "base/scope_exit.h"
#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "base/win/host_folder.h"
#include "lang/lang_manager.h"
#include "tools-app/model/text/output_name.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/app_util.h"
#include "tools-app/settings/keys.h"

namespace {

constexpr size_t kBatchSize = 128;
constexpr size_t kBatchBytes = size_t{16} << 20;

ErrCode Fill(CReplacingFile& file, ByteSpan content) {
  RETURN_IF_FAILED(file.Stream().Write(content));
  return file.Commit();
}

ErrCode WriteContent(const WString& path, FileDisposition disposition, ByteSpan content) {
  CReplacingFile file;
  RETURN_IF_FAILED(disposition == FileDisposition::kCreateNew ? file.OpenNew(path)
                                                              : file.Open(path));
  return Fill(file, content);
}

// The system drops the blanks and dots that end a name: a folder typed as "sub " is made as sub,
// and the files go into it. "." and ".." keep their meaning.
WString TrimFolderParts(WStringView folder) {
  WString trimmed;
  while (!folder.empty()) {
    size_t end = 0;
    while (end < folder.size() && !Path_IsSeparator(folder[end])) ++end;
    WStringView part = folder.substr(0, end);
    if (part != W(".") && part != W("..")) {
      while (!part.empty() && (part.back() == ' ' || part.back() == '.')) part.remove_suffix(1);
    }
    trimmed += part;
    if (end < folder.size()) trimmed += folder[end++];
    folder.remove_prefix(end);
  }
  return trimmed;
}

}  // namespace

COutputNamer::COutputNamer(CWizardTool& tool, CStageListener& listener, WStringView extension,
                           size_t file_count, std::initializer_list<WStringView> other_extensions)
    : tool_(tool),
      listener_(listener),
      macros_(tool.GetNameMacroMask()),
      extension_(extension),
      folder_(TrimFolderParts(tool.Settings().GetText(kKeyGeneralDestinationFolderName))),
      use_source_folder_(tool.Settings().GetBool(kKeyGeneralDestinationUseSourceFolder)),
      file_count_(ClampCast<int32_t>(file_count)) {
  const WString typed =
      App_WithBackslashes(tool.Settings().GetText(kKeyGeneralDestinationFileName));
  const size_t name_offset = Tool_OutputNameOffset(typed);
  name_folder_ = TrimFolderParts(WStringView(typed).substr(0, name_offset));
  // The system drops the blanks and dots that end a name: "a.pdf." is a.pdf, and a name of blanks
  // alone is none.
  WStringView typed_name = WStringView(typed).substr(name_offset);
  while (!typed_name.empty() && (typed_name.back() == ' ' || typed_name.back() == '.'))
    typed_name.remove_suffix(1);
  const CPathText name(typed_name);
  const auto is_given = [&](WStringView known) {
    return Str_EqualsNoCase(name.Extension(), known);
  };
  const bool has_extension = is_given(extension) || std::ranges::any_of(other_extensions, is_given);
  template_ = has_extension ? name.Title() : name.Name();
  if (has_extension) extension_ = name.Extension();
  given_template_ = template_;
  macros_.Parse(template_);
  numbers_past_taken_ = macros_.Uses(kMacroAutoNumber);

  macros_.SetToolName(tool.Info().internal_name);
  macros_.SetDocumentCount(file_count_);
  macros_.SetDefaultName(W("Untitled"));
  macros_.SetSeparator(W(" _"));
}

namespace {

// The nearest part of a folder's path that is a file, which no folder can be made in; empty when
// there is none.
WString FindFileInPath(WStringView folder) {
  WStringView part = folder;
  for (;;) {
    while (!part.empty() && Path_IsSeparator(part.back())) part.remove_suffix(1);
    if (part.empty() || File_IsFolder(part)) return {};
    if (File_Exists(part)) return WString(part);
    const WStringView above = Path_Folder(part);
    if (above.size() >= part.size()) return {};
    part = above;
  }
}

// The first folder of the path that the system takes for a device, which holds no files; or
// nothing.
WString FindDeviceInPath(WStringView folder) {
  for (size_t start = folder.find_first_of(W("\\/")); start != folder.npos;) {
    const size_t end = std::min(folder.find_first_of(W("\\/"), start + 1), folder.size());
    const WStringView name = folder.substr(start + 1, end - start - 1);
    if (!name.empty() && Path_DeviceNameLength(name) != 0) return WString(folder.substr(0, end));
    start = end < folder.size() ? end : folder.npos;
  }
  return {};
}

}  // namespace

bool COutputNamer::PrepareFolder() {
  if (use_source_folder_) return true;
  folder_ = WithNameFolder(File_GetFullPath(folder_.empty() ? W(".") : folder_));
  if (const WString device = FindDeviceInPath(folder_); !device.empty()) {
    tool_.Fail(listener_, kErrAppDeviceName, device);
    return false;
  }
  if (const WString file = FindFileInPath(folder_); !file.empty()) {
    tool_.Fail(listener_, kErrAppFolderIsFile, file);
    return false;
  }
  for (;;) {
    const ErrCode code = File_CreateFolders(folder_);
    if (Err_Succeeded(code)) return true;
    if (listener_.AskError(code, StageButtons::kAbortRetryIgnore, folder_) == StageAnswer::kRetry)
      continue;
    tool_.Fail(listener_, code, folder_);
    return false;
  }
}

WString COutputNamer::NextPath(WStringView source_path) {
  macros_.Parse(template_);
  macros_.SetFileName(Path_Stem(source_path));
  WString folder = folder_;
  if (use_source_folder_) {
    folder = WithNameFolder(Path_Folder(source_path));
    // A failure is told when the file cannot be written there.
    if (!name_folder_.empty()) File_CreateFolders(folder);
  }
  if (!macros_.Uses(kMacroAutoNumber))
    return Path_Join(folder, macros_.Expand() + W(".") + extension_);
  return NumberedPath(folder, ++auto_number_);
}

WString Tool_NumberedName(CNameMacros& macros, int32_t number, int32_t count) {
  macros.SetAutoNumber(number);
  macros.SetDocumentCount(count);
  return macros.Expand();
}

WString COutputNamer::NumberedPath(WStringView folder, int32_t number) {
  // The width of the numbers follows the count, which a run that numbers past it raises.
  const WString name = Tool_NumberedName(macros_, number, std::max(file_count_, number + 1));
  return Path_Join(folder, name + W(".") + extension_);
}

WString COutputNamer::OwnPath(WStringView source_path) {
  const WString given = template_;
  WString path = NextPath(source_path);
  // Only the names that the run gave its files as their own move a file on: one that a file took
  // as the user answered leaves each later file the name that it would have had.
  while (own_names_.contains(Path_Key(path))) {
    if (!macros_.Uses(kMacroAutoNumber)) template_ += NumberTag();
    path = NextPath(source_path);
  }
  template_ = given;
  return path;
}

WString COutputNamer::ClaimOwnPath(WStringView source_path) {
  WString path = OwnPath(source_path);
  own_names_.insert(Path_Key(path));
  return path;
}

WString COutputNamer::NumberTag() { return W("_") + App_GetMacroTag(kMacroAutoNumber); }

void COutputNamer::GiveUp(const WString& path) { given_up_.insert(Path_Key(path)); }

WString COutputNamer::WithNameFolder(WStringView folder) const {
  if (name_folder_.empty()) return WString(folder);
  const bool whole =
      Path_IsSeparator(name_folder_[0]) || (name_folder_.size() >= 2 && name_folder_[1] == ':');
  return File_GetFullPath(whole ? name_folder_ : Path_Join(folder, name_folder_));
}

WString COutputNamer::Normalise(const WString& path) const {
  return Str_EqualsNoCase(Str_FileExtension(path), extension_) ? path : path + W(".") + extension_;
}

bool COutputNamer::IsOwnName(const WString& path) const {
  return tool_.HasResult(path) || given_up_.contains(Path_Key(path));
}

bool COutputNamer::TryNew(const WString& path, const Writer& write, ErrCode* code) {
  listener_.SetText(StageBar::kOverall, path);
  // A file is written under a temporary name and takes its own only when it is whole, and only if
  // nobody took that meanwhile; else the answer is kErrFileExists, as for a file that was there.
  const WString host_path = HostPath(path);
  *code = write(host_path.empty() ? path : host_path, FileDisposition::kCreateNew);
  return *code != kErrFileExists && (Err_Succeeded(*code) || !File_IsFolder(path));
}

COutputNamer::Outcome COutputNamer::WriteNext(WStringView source_path, const Writer& write,
                                              WStringView contents) {
  contents_ = contents;
  if (automatic_) {
    // The file keeps the name that it would have had where nothing holds it, as after "No".
    const WString natural = NaturalPath(source_path);
    const bool held = IsOwnName(natural);
    ErrCode code = kOk;
    if (!held && TryNew(natural, write, &code)) return Finish(code, natural, write);
    GiveUp(natural);
    taken_ = natural;
    taken_told_ = held ? kWarnAppNameTakenInRun : kWarnAppKeptExisting;
  }
  for (bool first = !automatic_;; first = false) {
    // The names of a run do not hang on what the folder holds, so that a second run gives each
    // file the name that the first gave it: one of this run's own is never given twice, and the
    // file that would take it again is numbered.
    WString path = first ? ClaimOwnPath(source_path) : OwnPath(source_path);
    // The system takes such a name for a device, whatever follows its first dot: a number after
    // the device's part makes it a file's, as "Automatic" numbers a name that is taken.
    if (Path_DeviceNameLength(Path_FileName(path)) != 0) {
      if (NumberDeviceName()) continue;
      tool_.Fail(listener_, kErrAppDeviceName, path);
      return Outcome::kStop;
    }
    // Another file of the run was saved under this file's name, as the user answered: the name is
    // neither this file's to take nor to ask about, and the file is written under one that no file
    // of the run takes.
    if (IsOwnName(path)) {
      if (numbers_past_taken_) continue;
      return WriteBeside(path, write, kWarnAppNameTakenInRun);
    }
    ErrCode code = kOk;
    if (TryNew(path, write, &code)) return FinishRenamed(code, path, write);
    if (numbers_past_taken_) continue;

    const WString asked = path;
    const StageAnswer answer = standing_answer_ ? *standing_answer_ : listener_.AskReplace(&path);
    if (answer == StageAnswer::kYesToAll || answer == StageAnswer::kNoToAll)
      standing_answer_ = answer;
    // Whatever the answer, the name asked about is this file's: no later file takes it.
    GiveUp(asked);
    switch (answer) {
      case StageAnswer::kAutomatic:
        // Each later file that finds its name taken is written under another, which the user is
        // told as after "No". The user's answer numbers the files for good.
        natural_template_ = template_;
        natural_number_ = auto_number_;
        automatic_ = true;
        taken_ = path;
        taken_told_ = kWarnAppKeptExisting;
        macros_.Parse(template_);
        if (!macros_.Uses(kMacroAutoNumber)) template_ += NumberTag();
        numbers_past_taken_ = true;
        break;
      case StageAnswer::kNo:
      case StageAnswer::kNoToAll:
        return WriteBeside(path, write, kWarnAppKeptExisting);
      case StageAnswer::kYes:
      case StageAnswer::kYesToAll:
      case StageAnswer::kSaveAs:
        path = Normalise(path);
        return Finish(write(path, FileDisposition::kCreateAlways), path, write);
      default:
        return Outcome::kStop;
    }
  }
}

WString COutputNamer::NaturalPath(WStringView source_path) {
  std::swap(template_, natural_template_);
  std::swap(auto_number_, natural_number_);
  const WString path = ClaimOwnPath(source_path);
  std::swap(template_, natural_template_);
  std::swap(auto_number_, natural_number_);
  return path;
}

COutputNamer::Outcome COutputNamer::FinishRenamed(ErrCode code, const WString& path,
                                                  const Writer& write) {
  const WString taken = std::exchange(taken_, {});
  const Outcome outcome = Finish(code, path, write);
  if (outcome == Outcome::kWritten && !taken.empty() && Path_Key(taken) != Path_Key(path)) {
    tool_.Warn(listener_, taken_told_, taken,
               Str_Format(Lang_TranslateFormat(W("Written as %s.")), last_written_));
  }
  return outcome;
}

bool COutputNamer::NumberDeviceName() {
  const size_t device = Path_DeviceNameLength(template_);
  if (device == 0) return false;
  template_.insert(device, NumberTag());
  return true;
}

COutputNamer::Outcome COutputNamer::WriteBeside(const WString& kept, const Writer& write,
                                                ErrCode told) {
  // Numbered as the template would number it, with the count where the last such file of its
  // name left it: p.pdf is kept beside p_03.pdf, and p_01.pdf beside p_04.pdf.
  macros_.Parse(given_template_);
  const bool numbered = macros_.Uses(kMacroAutoNumber);
  const WString key = Path_Key(Path_Join(Path_Folder(kept), macros_.Expand()));
  macros_.Parse(numbered ? given_template_ : given_template_ + NumberTag());
  int32_t& next = next_beside_numbers_[key];
  // Where every file of the run is named after the one template, the names that the later files
  // take are theirs: the kept file's goes past them.
  if (!macros_.Uses(kMacroFileName | kMacroBookmarkName | kMacroPageNumber))
    next = std::max(next, numbered ? file_count_ : file_count_ - 1);
  for (int32_t& number = next;; ++number) {
    const WString path = NumberedPath(Path_Folder(kept), number);
    ErrCode code = kOk;
    if (IsOwnName(path) || !TryNew(path, write, &code)) continue;
    ++number;
    const Outcome outcome = Finish(code, path, write);
    if (outcome == Outcome::kWritten) {
      tool_.Warn(listener_, told, kept,
                 Str_Format(Lang_TranslateFormat(W("Written as %s.")), last_written_));
    }
    return outcome;
  }
}

COutputNamer::Outcome COutputNamer::Finish(ErrCode code, WString path, const Writer& write) {
  while (Err_Failed(code)) {
    if (Err_IsCancelled(code)) return Outcome::kStop;
    const StageAnswer answer = listener_.AskWriteError(code, &path);
    if (answer != StageAnswer::kRetry && answer != StageAnswer::kSaveAs) {
      tool_.Fail(listener_, code, path, contents_);
      // The name stays with the file that failed: the next file takes the one after it.
      GiveUp(path);
      return answer == StageAnswer::kIgnore ? Outcome::kSkipped : Outcome::kStop;
    }
    // The name that failed stays this file's, as after Ignore, whichever it is written under.
    GiveUp(path);
    path = Normalise(path);
    listener_.SetText(StageBar::kOverall, path);
    code = write(path, FileDisposition::kCreateAlways);
  }
  if (code == kWarnNothingWritten) return Outcome::kSkipped;
  tool_.AddResult(listener_, path);
  last_written_ = path;
  return Outcome::kWritten;
}

bool COutputNamer::CanQueue(WStringView source_path) {
  // After "Automatic" each file tries the name that it would have had first, one by one.
  if (file_count_ < static_cast<int32_t>(kBatchSize) || automatic_) return false;
  macros_.Parse(template_);
  if (macros_.Uses(kMacroAutoNumber)) return true;
  // A template without a number gives a file a name of its own only where this run gave that
  // name before, and then numbers it: as the files after the first of a split into a.pdf.
  return IsOwnName(NextPath(source_path));
}

bool COutputNamer::Queue(WStringView source_path, Bytes content) {
  queue_.push_back({WString(source_path), std::move(content)});
  size_t bytes = 0;
  for (const QueuedFile& file : queue_) bytes += file.content.size();
  if (queue_.size() < kBatchSize && bytes < kBatchBytes) return true;
  if (!FinishBatch() || !KeepsOn()) return false;
  StartBatch();
  return true;
}

bool COutputNamer::Flush() {
  if (!FinishBatch() || !KeepsOn()) return false;
  StartBatch();
  return FinishBatch();
}

bool COutputNamer::KeepsOn() {
  if (!listener_.IsCancelled()) return true;
  // What was built and not yet begun is not written once the run is cancelled.
  queue_.clear();
  return false;
}

void COutputNamer::StartBatch() {
  batch_.swap(queue_);
  for (QueuedFile& file : batch_) {
    file.number_before = auto_number_;
    file.path = ClaimOwnPath(file.source_path);
    // Another file of the run took this one's name, as the user answered: WriteNext tells of it.
    if (IsOwnName(file.path)) file.code = kErrFileExists;
    file.host_path = HostPath(file.path);
  }
  if (batch_.empty()) return;
  // Under Wine, a file's first write and its closing each hold a lock of the process while they
  // wait for Wine's server, and its creation does not. So one task creates the files while another
  // fills and closes those created; more tasks of either kind would mostly wait for one another.
  batch_files_ = std::make_unique<CReplacingFile[]>(batch_.size());
  batch_created_.Reset();
  batch_creator_ = std::async(std::launch::async, [this] {
    for (size_t index = 0; index < batch_.size(); ++index) {
      QueuedFile& file = batch_[index];
      // A cancelled run stops within its batch: no file is begun after the word.
      if (Err_Succeeded(file.code)) {
        file.code =
            listener_.IsCancelled()
                ? kErrAppCancelled
                : batch_files_[index].OpenNew(file.host_path.empty() ? file.path : file.host_path);
      }
      batch_created_.Raise();
    }
  });
  batch_writer_ = std::async(std::launch::async, [this] {
    for (size_t index = 0; index < batch_.size(); ++index) {
      batch_created_.WaitAbove(index);
      QueuedFile& file = batch_[index];
      CReplacingFile& output = batch_files_[index];
      if (Err_Succeeded(file.code) && listener_.IsCancelled()) file.code = kErrAppCancelled;
      if (Err_Succeeded(file.code)) file.code = Fill(output, file.content);
      // A file that was begun and not filled leaves nothing behind.
      output.Discard();
    }
  });
}

WString COutputNamer::HostPath(const WString& path) {
  const WString folder(Path_Folder(path));
  auto found = host_folders_.find(folder);
  if (found == host_folders_.end()) {
    // Before the folder's names are read, which then need not hold what a killed run left.
    CReplacingFile::RemoveLeftBehind(folder);
    found = host_folders_.try_emplace(folder, folder).first;
  }
  return found->second.NewFilePath(Path_FileName(path));
}

bool COutputNamer::FinishBatch() {
  if (batch_creator_.valid()) batch_creator_.get();
  if (batch_writer_.valid()) batch_writer_.get();
  batch_files_.reset();
  const std::vector<QueuedFile> batch = std::exchange(batch_, {});
  size_t done = 0;
  for (; done < batch.size() && Err_Succeeded(batch[done].code); ++done)
    tool_.AddResult(listener_, batch[done].path);
  if (done > 0) listener_.SetText(StageBar::kOverall, batch[done - 1].path);

  const std::span rest = std::span(batch).subspan(done);
  if (listener_.IsCancelled()) {
    // The files that are whole are kept, and listed; none is written again.
    for (const QueuedFile& file : rest) {
      if (Err_Succeeded(file.code)) tool_.AddResult(listener_, file.path);
    }
    queue_.clear();
    return false;
  }
  // From the first failure on they are written again one by one, to keep their numbers in order.
  for (const QueuedFile& file : rest) {
    if (Err_Succeeded(file.code)) File_Delete(file.path);
  }
  if (!rest.empty()) auto_number_ = rest.front().number_before;
  // They are named again, each as its own.
  for (const QueuedFile& file : rest) own_names_.erase(Path_Key(file.path));
  for (const QueuedFile& file : rest) {
    const auto write = [&](const WString& path, FileDisposition disposition) {
      return WriteContent(path, disposition, file.content);
    };
    if (WriteNext(file.source_path, write) != Outcome::kStop) continue;
    queue_.clear();
    return false;
  }
  return true;
}
