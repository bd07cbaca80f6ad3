#pragma once

#include <compare>
#include <optional>

#include "base/error.h"
#include "base/types.h"

// The values are those of CreateFile.
enum class FileDisposition {
  kCreateNew = 1,
  kCreateAlways = 2,
  kOpenExisting = 3,
  kOpenAlways = 4,
  kTruncateExisting = 5,
};

inline constexpr ErrCode kErrFileNotFound = Err_FromSystem(2);
inline constexpr ErrCode kErrPathNotFound = Err_FromSystem(3);
inline constexpr ErrCode kErrAccessDenied = Err_FromSystem(5);
// Another handle holds the file.
inline constexpr ErrCode kErrFileInUse = Err_FromSystem(32);
inline constexpr ErrCode kErrUnexpectedEndOfFile = Err_FromSystem(38);
inline constexpr ErrCode kErrFileExists = Err_FromSystem(80);
inline constexpr ErrCode kErrDiskFull = Err_FromSystem(112);
inline constexpr ErrCode kErrInvalidName = Err_FromSystem(123);
inline constexpr ErrCode kErrNameTooLong = Err_FromSystem(206);
// A folder where a file was to be opened.
inline constexpr ErrCode kErrIsFolder = Err_FromSystem(336);
inline constexpr ErrCode kErrFileEmpty = Err_FromSystem(1006);
// A file to be read is named like a device, which the system would read in its place.
inline constexpr ErrCode kErrNamesDevice = Err_FromSystem(1200);

enum class PathKind { kMissing, kFile, kReadOnlyFile, kFolder };

PathKind File_GetKind(WStringView path);
inline bool File_Exists(WStringView path) {
  const PathKind kind = File_GetKind(path);
  return kind == PathKind::kFile || kind == PathKind::kReadOnlyFile;
}
inline bool File_IsFolder(WStringView path) { return File_GetKind(path) == PathKind::kFolder; }

// What tells an existing file or folder from every other, however it is reached: through a link,
// a second name or another spelling.
struct FileIdentity {
  uint64_t volume = 0;
  uint64_t index = 0;
  uint64_t index_high = 0;  // where a file system numbers its files in 128 bits
  auto operator<=>(const FileIdentity&) const = default;
};
std::optional<FileIdentity> File_GetIdentity(WStringView path);
// An existing file's identity where the file system tells it, its size, the time it was last
// written, and the time of the last change to it: to its data, or to its record of size, times,
// attributes and names. A write changes that time even where the size and the write time stay as
// they were, within the resolution of the write time or because they were set back, as a copy
// that keeps times sets them. 0 where the file system keeps no such time. Times are the system's,
// not of the local zone.
struct FileState {
  std::optional<FileIdentity> identity;
  uint64_t size = 0;
  int64_t write_time = 0;
  int64_t change_time = 0;
  bool operator==(const FileState&) const = default;
};
std::optional<FileState> File_GetState(WStringView path);
// What a set or a map of paths files a path under, and what two spellings of one name share: the
// full path, with "." and ".." taken out, "\" for "/", no closing separator but a root's, in the
// one case fold. It asks the disk nothing, so a name not yet written has the key it will have.
WString Path_Key(WStringView path);
// Whether two paths name one file or folder: alike keys, else one identity where both are there (an
// 8.3 name, a link, a share). A file that a run reads tells its identity from its first opening;
// another is asked once a run, by the first of its spellings. The only answer to that question,
// so that no caller tells the two apart otherwise. A name about to be written is best compared by
// its key: asking the disk for a name not there makes the system search its folder.
bool Path_SameFile(WStringView first, WStringView second);
// The absolute form of a path.
WString File_GetFullPath(WStringView path);
// The path with each name that the system also knows by a short 8.3 name written in full, as the
// folder lists it; as given where it leads nowhere.
WString File_GetLongPath(WStringView path);
// Ends with a separator.
WString File_GetTempFolder();
// Where this process keeps its temporary files, with a separator at the end: the folder that the
// program set, so that what a crash leaves behind is found again, else the user's Temp folder.
WString File_GetWorkFolder();
// An empty folder goes back to the user's Temp folder.
void File_SetWorkFolder(WStringView folder);

// Whether Windows takes the name for a file or folder: kErrNameTooLong or kErrInvalidName if not.
// Some file systems say only that the file is not found.
ErrCode File_CheckName(WStringView name);

ErrCode File_Delete(WStringView path);
// Deletes a file only when no handle holds it and its last write is at least `idle_seconds` old;
// else kErrFileInUse. No other process can open it between the judgement and the deletion.
ErrCode File_DeleteUnused(WStringView path, int64_t idle_seconds);
// Fails when `to` exists.
ErrCode File_Move(WStringView from, WStringView to);
// Puts `from` in the place of `to` in one step.
ErrCode File_Replace(WStringView from, WStringView to);
// The names of the files in a folder, without its folders and links; empty when it cannot be read.
std::vector<WString> File_ListFileNames(WStringView folder);
// Creates the folder and any missing folders above it.
ErrCode File_CreateFolders(WStringView path);
// Creates an empty "<prefix><random>.tmp"; an empty folder means the work folder.
ErrCode File_CreateTemp(WStringView prefix, WStringView folder, WString* path);

// Reads empty files too.
ErrCode File_ReadAll(WStringView path, Bytes* content);
// Replaces an existing file only when everything was written.
ErrCode File_WriteAll(WStringView path, ByteSpan content);
