#pragma once

#include <array>
#include <functional>
#include <optional>

#include "base/crypto/md5.h"
#include "base/io/file_system.h"
#include "base/io/source_file.h"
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
  // The source gate's answer for the main path's file against the state queried last; where a run
  // wrote over it, another file put in the place of the one written, or none, is a change too.
  SourceChange Change() const;
  // `now`: the state of the main path's file, where it is known.
  SourceChange Change(const std::optional<std::optional<FileState>>& now) const;
  // Whether what was read of the main path's file holds when it is read again by its name: where
  // its time of change alone moved, only with the `content` that was read of it, which its digest
  // now confirms; that time of change is then taken.
  bool HoldsAsRead(const std::optional<Md5Digest>& content = std::nullopt);
  // The same answer for the main path's file just opened again by its name and found unchanged by
  // the source gate, told from what the gate first found of it without asking the disk again.
  bool HoldsAsReadTakenUp(const std::optional<Md5Digest>& content = std::nullopt);
  // The program itself gave the main path's file the name `path`, which changes its time of change
  // alone: where what was read of it held before, it still does.
  void FollowMove(WStringView path, bool held);
  // A run wrote the file at `path` over the main path's file, which now lives on under another
  // main path: the item still reads what it held, as long as nothing else takes `path`.
  void MarkWrittenOver(WStringView path);
  bool IsWrittenOver() const { return written_over_; }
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

 private:
  bool HoldsAsReadNow(const std::optional<Md5Digest>& content,
                      const std::optional<std::optional<FileState>>& now);

  std::array<CPathText, 4> paths_;
  std::optional<FileState> state_;
  // Whether the last run wrote a file in the place of the item's own, and its state then.
  bool written_over_ = false;
  std::optional<FileState> written_over_state_;
};

// A digest of all that the file holds now; none where it cannot be read.
std::optional<Md5Digest> Tool_DigestFile(WStringView path);
