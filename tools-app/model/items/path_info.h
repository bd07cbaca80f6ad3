#pragma once

#include <array>
#include <functional>
#include <optional>

#include "base/crypto/md5.h"
#include "base/io/file_system.h"
#include "base/types.h"

// A path, or a template for one: dots and backslashes inside <macros> do not count.
class CPathText {
 public:
  CPathText() = default;
  explicit CPathText(WStringView text);

  const WString& Text() const { return text_; }
  // With its backslash.
  WStringView Folder() const { return WStringView(text_).substr(0, name_offset_); }
  WStringView Name() const { return WStringView(text_).substr(name_offset_); }
  WStringView Title() const;
  WStringView Extension() const { return WStringView(text_).substr(extension_offset_); }

 private:
  WString text_;
  size_t name_offset_ = 0;
  size_t extension_offset_ = 0;
};

enum class PathRole {
  kMain = 0,
  kShown = 1,   // the final name of a temporary file; file lists show it instead of the main path
  kOutput = 2,  // where a target that already has a main path is to be written
  kMacro = 3,   // what the file-name macro uses instead of the main path
};

// What tells one state of a file from another: writing it again changes its size or its times, its
// time of change even where the others stay or are set back, and another file put in its place,
// whatever its size and times, is another file of the system.
struct FileStamp {
  static FileStamp Of(WStringView path);
  bool operator==(const FileStamp&) const = default;

  bool exists = false;
  uint64_t size = 0;
  int64_t write_time = 0;
  std::optional<FileIdentity> identity;
  int64_t change_time = 0;
};

// The file of an item.
class CPathInfo {
 public:
  const CPathText& Get(PathRole role = PathRole::kMain) const {
    return paths_[static_cast<size_t>(role)];
  }
  const WString& Path(PathRole role = PathRole::kMain) const { return Get(role).Text(); }
  // The path of that role when there is one, else the main path.
  const CPathText& GetOrMain(PathRole role) const { return Path(role).empty() ? Get() : Get(role); }

  // With `query` the file's attributes, size and times are read too.
  void SetPath(WStringView path, bool query = false, PathRole role = PathRole::kMain);
  bool QueryFile(WStringView path);
  // Whether the main path's file has the stamp that was queried last: false once it has been
  // written again or is gone.
  bool IsCurrent() const;
  // Whether the main path's file that was queried has been written since, or another put in its
  // place: what its reading met since then tells of the change, not of the file.
  bool ChangedSinceQueried() const;
  // As IsCurrent, and where the file's time of change alone is not what was queried, as after a
  // rename away and back, whether `holds_as_read` says that it holds what it held: its new time of
  // change is then taken.
  bool ConfirmCurrent(const std::function<bool()>& holds_as_read);
  // The program itself gave the main path's file the name `path`, which changes its time of change
  // alone: where the file was `current` before, what it holds is still what was queried.
  void FollowMove(WStringView path, bool current);
  // A run wrote the file at `path` over the main path's file, which now lives on under another
  // main path: the item still reads what it held, as long as nothing else takes `path`.
  void MarkWrittenOver(WStringView path);
  bool IsWrittenOver() const { return written_over_.has_value(); }
  // The file that the user knows the item by: where a run wrote over it, the one in its place.
  const WString& OwnFile() const { return IsWrittenOver() ? Path(PathRole::kShown) : Path(); }
  // Whether the file of the item is there now.
  bool OwnFileExists() const;
  // For content that has no file: size 0, and all times now.
  void StampAsNew();
  // "drahsc", with "-" for each attribute that is absent.
  WString AttributeLetters() const;

  uint32_t attributes = 0;
  uint64_t size = 0;
  // FILETIME values in local time.
  int64_t creation_time = 0;
  int64_t access_time = 0;
  int64_t write_time = 0;
  // Of the file that was queried, where the system tells it.
  std::optional<FileIdentity> identity;
  int64_t change_time = 0;

 private:
  std::array<CPathText, 4> paths_;
  // Of the file that the last run wrote in the place of the item's own.
  std::optional<FileStamp> written_over_;
};

// A digest of all that the file holds now; none where it cannot be read.
std::optional<Md5Digest> Tool_DigestFile(WStringView path);
