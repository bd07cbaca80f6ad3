#include "base/io/source_file.h"

#include <unordered_map>

#include "base/crypto/quick_sum.h"
#include "base/io/file_system.h"

namespace {

struct Registry {
  struct Entry {
    std::shared_ptr<CSourceFile> file;
    int holds = 0;
    // What the disk told of the name's identity during the run, where it was asked.
    std::optional<std::optional<FileIdentity>> looked;
  };
  std::mutex mutex;
  int runs = 0;
  std::unordered_map<WString, Entry> files;

  // What no Hold keeps ends with the runs.
  void DropUnheld() {
    std::erase_if(files, [](const auto& entry) { return !entry.second.holds; });
    for (auto& entry : files) entry.second.looked.reset();
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// One key for every spelling of a name.
WString KeyOf(WStringView name) { return Path_Key(name); }

}  // namespace

CSourceFile::Run::Run() {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  if (registry.runs++ == 0) registry.DropUnheld();
}

CSourceFile::Run::~Run() {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  if (--registry.runs == 0) registry.DropUnheld();
}

CSourceFile::Hold::Hold(WStringView name) : key_(KeyOf(name)) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  ++registry.files[key_].holds;
}

CSourceFile::Hold::~Hold() {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  const auto entry = registry.files.find(key_);
  if (entry != registry.files.end() && --entry->second.holds == 0 && registry.runs == 0)
    registry.files.erase(entry);
}

std::shared_ptr<CSourceFile> CSourceFile::Of(WStringView name) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  const WString key = KeyOf(name);
  if (registry.runs == 0 && !registry.files.contains(key)) return nullptr;
  std::shared_ptr<CSourceFile>& file = registry.files[key].file;
  if (!file) file = std::make_shared<CSourceFile>();
  return file;
}

void CSourceFile::Forget(WStringView name) {
  Registry& registry = TheRegistry();
  const std::lock_guard lock(registry.mutex);
  const auto entry = registry.files.find(KeyOf(name));
  if (entry == registry.files.end()) return;
  entry->second.file.reset();
  entry->second.looked.reset();
  if (!entry->second.holds) registry.files.erase(entry);
}

std::optional<FileIdentity> CSourceFile::IdentityOf(const WString& key, WStringView name) {
  Registry& registry = TheRegistry();
  {
    const std::lock_guard lock(registry.mutex);
    const auto entry = registry.files.find(key);
    if (entry != registry.files.end()) {
      if (const std::shared_ptr<CSourceFile>& file = entry->second.file) {
        const std::lock_guard file_lock(file->mutex_);
        if (file->opened_ && file->opened_->identity) return file->opened_->identity;
      }
      if (entry->second.looked) return *entry->second.looked;
    }
  }
  // Asked outside the lock: a name not there can take the system a while.
  const std::optional<FileIdentity> identity = File_GetIdentity(name);
  const std::lock_guard lock(registry.mutex);
  if (registry.runs > 0) registry.files[key].looked = identity;
  return identity;
}

ErrCode CSourceFile::CheckOpened(int64_t size, const std::optional<FileState>& state,
                                 bool* unchanged) {
  const std::lock_guard lock(mutex_);
  if (size_ < 0) {
    size_ = size;
    opened_ = state;
    if (state && state->change_time != 0) state_ = state;
  }
  *unchanged = size == size_ && state_ && state == state_;
  if (!*unchanged) finding_.reset();
  return size == size_ ? kOk : kErrFileChanged;
}

void CSourceFile::Keep(std::shared_ptr<const Finding> finding) {
  const std::lock_guard lock(mutex_);
  if (state_) finding_ = std::move(finding);
}

std::shared_ptr<const CSourceFile::Finding> CSourceFile::Kept() {
  const std::lock_guard lock(mutex_);
  return finding_;
}

ErrCode CSourceFile::CheckRead(int64_t offset, ByteSpan data) {
  const uint64_t sum = Crypt_QuickSum(data);
  const std::lock_guard lock(mutex_);
  const auto [range, is_new] = ranges_.try_emplace({offset, data.size()}, sum);
  if (is_new || range->second == sum) return kOk;
  finding_.reset();
  return kErrFileChanged;
}

SourceChange CSourceFile::Compare(const std::optional<FileState>& then, WStringView path) {
  return Compare(then, File_GetState(path));
}

SourceChange CSourceFile::Compare(const std::optional<FileState>& then,
                                  const std::optional<FileState>& now) {
  if (!now) return then ? SourceChange::kGone : SourceChange::kNone;
  if (!then) return SourceChange::kReplaced;
  // Where either reading lacks an identity, a file put in the place of another is told by its
  // size and times alone, as a write is.
  if (then->identity && now->identity && then->identity != now->identity)
    return SourceChange::kReplaced;
  if (then->size != now->size || then->write_time != now->write_time) return SourceChange::kWritten;
  return then->change_time == now->change_time ? SourceChange::kNone : SourceChange::kTimeOfChange;
}

SourceChange CSourceFile::ChangeSinceOpened(WStringView path) {
  const std::shared_ptr<CSourceFile> file = Of(path);
  if (!file) return SourceChange::kNone;
  std::optional<FileState> opened;
  {
    const std::lock_guard lock(file->mutex_);
    if (file->size_ < 0 || !file->opened_) return SourceChange::kNone;
    opened = file->opened_;
  }
  return Compare(opened, path);
}

std::optional<FileState> CSourceFile::StateAtFirstOpening(WStringView path) {
  std::shared_ptr<CSourceFile> file;
  {
    Registry& registry = TheRegistry();
    const std::lock_guard lock(registry.mutex);
    const auto entry = registry.files.find(KeyOf(path));
    if (entry == registry.files.end() || !entry->second.file) return std::nullopt;
    file = entry->second.file;
  }
  const std::lock_guard lock(file->mutex_);
  return file->size_ < 0 ? std::nullopt : file->opened_;
}

bool CSourceFile::HoldsAsRead(SourceChange change, SourceReading reading,
                              const std::function<bool()>& holds_as_read) {
  switch (change) {
    case SourceChange::kNone:
      return true;
    case SourceChange::kTimeOfChange:
      return holds_as_read && holds_as_read();
    case SourceChange::kWritten:
      return false;
    case SourceChange::kReplaced:
    case SourceChange::kGone:
      return reading == SourceReading::kThroughHandle;
  }
  return false;
}
