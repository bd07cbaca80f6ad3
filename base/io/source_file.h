#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "base/error.h"
#include "base/io/file_system.h"
#include "base/types.h"

// Reading on in a file that was written over since it was first opened.
inline constexpr ErrCode kErrFileChanged = Err_Make(ErrFacilityId::kIo, 10001);

// What the state of a file named now says of the one that was read under that name.
enum class SourceChange {
  kNone,
  // Its time of change alone, as after a rename away and back, or a write in place with its size
  // and times set back: only what it holds tells the two apart.
  kTimeOfChange,
  // Written since; also where another file was put in its place and no identity tells them apart.
  kWritten,
  // Another file of the system, or a file where there was none.
  kReplaced,
  kGone,
};

// How what was read is read again: by the name, or through a handle held all along, which still
// reads the file that was read when another is put under its name or the name is removed.
enum class SourceReading { kByName, kThroughHandle };

// What a run has been handed of one file that it reads: the size that the file had when it was
// first opened, and a checksum of each range read from it. Every later opening of the file is
// compared with that size, and every range read again with what it held, so that a file written
// over between two readings, whatever its size and times, is told as changed where a mix of its
// two versions would be read on. What is read for the first time costs one checksum of what was
// read; nothing is read again to tell that a file is unchanged.
//
// An opening also tells whether the file is, unchanged, the one first opened: of the same size,
// identity and time of change. A write changes that time even where it keeps the size and sets the
// times back, so what a reader found in the file then (a Finding) holds for it still, and need not
// be looked for again. Where the file system keeps no time of change, an opening cannot tell.
//
// Files are kept while a CSourceFile::Run lives, and a file that a Hold names from its first
// reading until the last Hold of it ends, whether a run lives or not: the window reads the files
// of its list in steps of their own, and compares what it reads with what its first run read. The
// program forgets a file as soon as it opens it for writing, moves or deletes it: what it writes
// itself is no change.
class CSourceFile {
 public:
  // Keeps the files read meanwhile; a run that starts again starts with none.
  class Run {
   public:
    Run();
    ~Run();
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;
  };

  // Keeps the record of the file that it names, and its comparisons, beyond runs while it lives.
  class Hold {
   public:
    explicit Hold(WStringView name);
    ~Hold();
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;

   private:
    WString key_;
  };

  // The one record of the file that `name` opens for reading, shared by each opening of it; none
  // while no run lives and no Hold names it.
  static std::shared_ptr<CSourceFile> Of(WStringView name);
  static void Forget(WStringView name);
  // The identity of the file that `name` (of Path_Key `key`) leads to: of its first opening where a
  // run read it, else asked of the disk, once while a run lives and until the program writes,
  // moves or deletes it; none where it is not there or has none.
  static std::optional<FileIdentity> IdentityOf(const WString& key, WStringView name);

  // What a reader found in a file, kept for a later opening of the file unchanged.
  class Finding {
   public:
    virtual ~Finding() = default;
  };

  // kErrFileChanged where the file opens with another size than the first time. `state` is what
  // the opened file's handle tells of it, none where it could not be asked; `unchanged` receives
  // whether the file is, by its size and state, the one first opened.
  ErrCode CheckOpened(int64_t size, const std::optional<FileState>& state, bool* unchanged);
  // Keeps what a reader found in an opening of the file unchanged; a later check that fails
  // forgets it.
  void Keep(std::shared_ptr<const Finding> finding);
  // For an opening of the file unchanged: what a reader found in it before, or null.
  std::shared_ptr<const Finding> Kept();
  // kErrFileChanged where the range was handed out before and held other bytes.
  ErrCode CheckRead(int64_t offset, ByteSpan data);

  // The one answer to whether the file that `path` names now is the one read in the state `then`
  // (none where there was no file), for each caller that keeps a state of its own.
  static SourceChange Compare(const std::optional<FileState>& then, WStringView path);
  // The same answer for the state `now` that the file has.
  static SourceChange Compare(const std::optional<FileState>& then,
                              const std::optional<FileState>& now);
  // What the file that `path` names now is to the one that the first opening of its record found,
  // by what that opening's handle told of it: kNone where the record holds no opening. For a
  // caller that reads the file again by name, which then keeps no state of its own.
  static SourceChange ChangeSinceOpened(WStringView path);
  // What the first opening of the record of `path` found of the file by its handle, asking the
  // disk nothing: none where the record holds no opening. A reader that has just opened the file
  // again by its name and found it unchanged (TakeUp) knows it for the state that the name leads
  // to now.
  static std::optional<FileState> StateAtFirstOpening(WStringView path);
  // Whether what was read of the file holds for what is read again: a file whose time of change
  // alone moved holds only where `holds_as_read` says that it holds what it held.
  static bool HoldsAsRead(SourceChange change, SourceReading reading,
                          const std::function<bool()>& holds_as_read = {});

 private:
  std::mutex mutex_;
  int64_t size_ = -1;
  // Of the first opening; none where it cannot tell a file unchanged.
  std::optional<FileState> state_;
  // Of the first opening, whatever it can tell.
  std::optional<FileState> opened_;
  std::shared_ptr<const Finding> finding_;
  // By offset and length.
  std::map<std::pair<int64_t, size_t>, uint64_t> ranges_;
};
