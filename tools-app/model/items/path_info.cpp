#include "tools-app/model/items/path_info.h"

#include <bit>

#include "base/io/file_stream.h"
#include "base/io/stream.h"
#include "base/text/path.h"
#include "base/win/scoped_handle.h"

namespace {

size_t FindNameOffset(WStringView text) {
  int depth = 0;
  for (size_t i = text.size(); i-- > 1;) {
    if (text[i] == '>') ++depth;
    if (text[i] == '<' && depth > 0) --depth;
    if (text[i] == '\\' && depth == 0) return i + 1;
  }
  return !text.empty() && Path_IsSeparator(text[0]);
}

size_t FindExtensionOffset(WStringView text, size_t name_offset) {
  const size_t mark = text.find_last_of(W(".>"));
  const bool found = mark != text.npos && mark != 0 && mark >= name_offset && text[mark] == '.';
  return found ? mark + 1 : text.size();
}

int64_t ToLocalTime(const FILETIME& time) {
  FILETIME local{};
  FileTimeToLocalFileTime(&time, &local);
  return std::bit_cast<int64_t>(local);
}

}  // namespace

CPathText::CPathText(WStringView text)
    : text_(text),
      name_offset_(FindNameOffset(text)),
      extension_offset_(FindExtensionOffset(text, name_offset_)) {}

WStringView CPathText::Title() const {
  const bool has_dot = extension_offset_ > name_offset_ && text_[extension_offset_ - 1] == '.';
  return has_dot ? Name().substr(0, extension_offset_ - 1 - name_offset_) : Name();
}

void CPathInfo::SetPath(WStringView path, bool query, PathRole role) {
  paths_[static_cast<size_t>(role)] = CPathText(path);
  if (role == PathRole::kMain || role == PathRole::kShown) written_over_ = false;
  if (query) QueryFile(Path(role));
}

bool CPathInfo::QueryFile(WStringView path) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (path.empty() || !GetFileAttributesExW(WString(path).c_str(), GetFileExInfoStandard, &data)) {
    return false;
  }
  attributes = data.dwFileAttributes;
  size = uint64_t{data.nFileSizeHigh} << 32 | data.nFileSizeLow;
  creation_time = ToLocalTime(data.ftCreationTime);
  access_time = ToLocalTime(data.ftLastAccessTime);
  write_time = ToLocalTime(data.ftLastWriteTime);
  state_ = File_GetState(path);
  return true;
}

SourceChange CPathInfo::Change() const { return Change(std::nullopt); }

SourceChange CPathInfo::Change(const std::optional<std::optional<FileState>>& now) const {
  // What the user put in the place of the file written there, or its removal, changes the item
  // as much as a change of its own file.
  if (written_over_) {
    const SourceChange over = CSourceFile::Compare(written_over_state_, Path(PathRole::kShown));
    if (over != SourceChange::kNone) return over;
  }
  return now ? CSourceFile::Compare(state_, *now) : CSourceFile::Compare(state_, Path());
}

bool CPathInfo::HoldsAsRead(const std::optional<Md5Digest>& content) {
  return HoldsAsReadNow(content, std::nullopt);
}

bool CPathInfo::HoldsAsReadTakenUp(const std::optional<Md5Digest>& content) {
  const std::optional<FileState> opened = CSourceFile::StateAtFirstOpening(Path());
  return HoldsAsReadNow(content, opened ? std::optional(opened) : std::nullopt);
}

bool CPathInfo::HoldsAsReadNow(const std::optional<Md5Digest>& content,
                               const std::optional<std::optional<FileState>>& now) {
  const SourceChange change = Change(now);
  const bool confirmed = !written_over_ && content;
  if (!CSourceFile::HoldsAsRead(change, SourceReading::kByName,
                                [&] { return confirmed && Tool_DigestFile(Path()) == content; }))
    return false;
  if (change == SourceChange::kTimeOfChange) state_ = now ? *now : File_GetState(Path());
  return true;
}

void CPathInfo::FollowMove(WStringView path, bool held) {
  const std::optional<FileState> then = state_;
  SetPath(path);
  if (held && CSourceFile::Compare(then, path) == SourceChange::kTimeOfChange)
    state_ = File_GetState(path);
}

void CPathInfo::MarkWrittenOver(WStringView path) {
  SetPath(path, false, PathRole::kShown);
  written_over_ = true;
  written_over_state_ = File_GetState(path);
}

bool CPathInfo::OwnFileExists() const { return File_Exists(OwnFile()); }

void CPathInfo::StampAsNew() {
  FILETIME now;
  GetSystemTimeAsFileTime(&now);
  creation_time = access_time = write_time = ToLocalTime(now);
  size = 0;
  state_.reset();
}

WString CPathInfo::AttributeLetters() const {
  const auto letter = [&](uint32_t attribute, WChar name) {
    return attributes & attribute ? name : L'-';
  };
  return {attributes == FILE_ATTRIBUTE_DIRECTORY ? L'd' : L'-',
          letter(FILE_ATTRIBUTE_READONLY, 'r'),
          letter(FILE_ATTRIBUTE_ARCHIVE, 'a'),
          letter(FILE_ATTRIBUTE_HIDDEN, 'h'),
          letter(FILE_ATTRIBUTE_SYSTEM, 's'),
          letter(FILE_ATTRIBUTE_COMPRESSED, 'c')};
}

std::optional<Md5Digest> Tool_DigestFile(WStringView path) {
  CFileStream file;
  Md5Digest digest{};
  if (file.OpenForReading(path).Failed() || Err_Failed(Strm_DigestAll(file, &digest)))
    return std::nullopt;
  return digest;
}
