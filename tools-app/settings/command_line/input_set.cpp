#include "tools-app/settings/command_line/input_set.h"

#include <algorithm>

#include "base/io/file_system.h"
#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "base/text/text_decoding.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/app_util.h"

namespace {

constexpr WStringView kUndecodedLineMessage =
    W("%s: Warning: line %d holds bytes that cannot be read as %s; each is kept as U+FFFD.");
constexpr WStringView kGuessedMessage = W("%s: Warning: %s.");
constexpr WStringView kControlLineMessage =
    W("%s: Warning: line %d holds zero bytes or other control characters, which no file name "
      "holds, and is left out: the list may be UTF-16 without its byte-order mark.");
constexpr WStringView kNoMatchDetails = W("No file matches the pattern.");

std::pair<WStringView, WStringView> SplitOffName(WStringView path) {
  const size_t name_start = path.find_last_of(W("\\/:")) + 1;
  return {path.substr(0, name_start), path.substr(name_start)};
}

// Without its last backslash, unless that stands for the root of a drive.
WStringView FolderName(WStringView folder) {
  return folder.ends_with(W(":\\")) ? folder : folder.substr(0, folder.size() - 1);
}

}  // namespace

bool App_MatchWildcard(WStringView pattern, WStringView name) {
  // Only the last star ever has to take more, so nothing is tried twice.
  size_t p = 0;
  size_t star = pattern.npos;
  size_t star_end = 0;
  for (size_t n = 0; n < name.size();) {
    if (p < pattern.size() && pattern[p] == '*') {
      star = p++;
      star_end = n;
    } else if (p < pattern.size() && (pattern[p] == '?' || pattern[p] == name[n])) {
      ++p;
      ++n;
    } else if (star != pattern.npos) {
      p = star + 1;
      n = ++star_end;
    } else {
      return false;
    }
  }
  return pattern.find_first_not_of('*', p) == pattern.npos;
}

// In full: a folder named by its short name holds the files of its long one. Each spelling is
// asked of the system once, as inputs mostly share a few folders.
const WString& CInputSet::FullFolder(WStringView folder) {
  const auto [place, is_new] = full_folders_.try_emplace(WString(folder));
  if (is_new)
    place->second =
        Path_Join(File_GetLongPath(File_GetFullPath(folder.empty() ? W(".") : folder)), {});
  return place->second;
}

void CInputSet::AddInput(WStringView path) {
  const auto [given_folder, name] = SplitOffName(path);
  inputs_.push_back({WString(path), FullFolder(given_folder), WString(name), Path_FoldCase(name),
                     name.find_first_of(W("*?")) != name.npos});
  // The system opens the device of such a name in place of the file, as for a list file.
  if (!inputs_.back().is_pattern && Path_DeviceNameLength(name) != 0)
    inputs_.back().failure = kErrAppDeviceToRead;
}

void CInputSet::AddListFile(WStringView path) {
  Bytes content;
  if (const ErrCode result = App_ReadNamedFile(path, &content); Err_Failed(result)) {
    inputs_.push_back({.given = WString(path), .failure = result});
    return;
  }
  if (Str_IsPdfFile(content)) {
    inputs_.push_back({.given = WString(path), .failure = kErrAppPdfAsList});
    return;
  }
  const DecodedText decoded = Str_DecodeText(content);
  for (const size_t line : decoded.undecodable_lines) {
    if (warn_)
      warn_(Str_Format(kUndecodedLineMessage, path, line, Str_EncodingName(decoded.encoding)));
  }
  for (const size_t line : decoded.control_lines) {
    if (warn_) warn_(Str_Format(kControlLineMessage, path, line));
  }
  if (warn_ && decoded.other_reading)
    warn_(Str_Format(kGuessedMessage, path, Str_DescribeGuess(decoded)));
  const auto is_control = [](WChar unit) { return unit < ' ' && unit != '\t' && unit != '\f'; };
  for (const WStringView line : Str_Split(decoded.text, W("\r\n"))) {
    // Tried as a name, the line would be shown as it is, its controls reaching the terminal.
    if (std::ranges::any_of(line, is_control)) continue;
    // No file name holds a quote: they were put around a name, or a part of it, as on a command
    // line, where Windows takes the name without them.
    WString unquoted(Str_Trim(line));
    std::erase(unquoted, '"');
    const WStringView name = Str_Trim(unquoted);
    if (!name.empty()) AddInput(name);
  }
}

void CInputSet::AddExclusion(WStringView path) {
  const auto [folder, name] = SplitOffName(path);
  exclusions_.push_back({WString(path), Path_FoldCase(FullFolder(folder)), Path_FoldCase(name),
                         folder.empty(), name.find_first_of(W("*?")) != name.npos});
}

std::vector<WString> CInputSet::Resolve() {
  for (const Input& input : inputs_) {
    const FolderFacts& facts = Facts(input.folder);
    if (Err_Failed(input.failure) || !facts.is_folder) {
      Drop(input.given, Err_Failed(input.failure) ? input.failure : kErrPathNotFound);
      continue;
    }
    Outcome outcome;
    if (facts.identity) outcome.walked.insert(*facts.identity);
    Take(input, input.folder, &outcome);
    if (outcome.found || outcome.blocked) continue;
    if (input.is_pattern) {
      Drop(input.given, kErrFileNotFound, kNoMatchDetails);
    } else {
      Drop(input.given, File_IsFolder(input.given) ? kErrIsFolder : kErrFileNotFound);
    }
  }
  return std::move(files_);
}

const CInputSet::FolderFacts& CInputSet::Facts(const WString& folder) {
  const auto [place, is_new] = folder_facts_.try_emplace(folder);
  if (is_new && File_IsFolder(folder)) place->second = {true, File_GetIdentity(folder)};
  return place->second;
}

void CInputSet::Drop(WStringView given, ErrCode code, WStringView details) {
  report_(App_DescribeFailure(given, code, details));
  left_out_.emplace_back(given);
}

void CInputSet::Take(const Input& input, const WString& folder, Outcome* outcome) {
  const Listing& listing = List(folder);
  if (Err_Failed(listing.result)) {
    // A folder that may not be listed may still let a file be read that is named in full.
    if (!input.is_pattern && !recurse_ && File_Exists(folder + input.name)) {
      outcome->found = true;
      if (!Excludes(folder, input.upper_name)) files_.push_back(folder + input.name);
      return;
    }
    outcome->blocked = true;
    if (unreadable_told_.insert(Path_Key(folder)).second) Drop(FolderName(folder), listing.result);
    return;
  }
  const auto take = [&](size_t file) {
    outcome->found = true;
    if (Excludes(folder, listing.upper_files[file], listing.upper_short_files[file])) return;
    // A folder of another system may list a file whose name Windows reads as a device's.
    if (Path_DeviceNameLength(listing.files[file]) != 0) {
      Drop(folder + listing.files[file], kErrAppDeviceToRead);
    } else {
      files_.push_back(folder + listing.files[file]);
    }
  };
  if (input.is_pattern) {
    for (size_t file = 0; file < listing.files.size(); ++file) {
      if (App_MatchWildcard(input.upper_name, listing.upper_files[file])) take(file);
    }
  } else if (const auto found = listing.places.find(input.upper_name);
             found != listing.places.end()) {
    for (const size_t file : found->second) take(file);
  }
  if (!recurse_) return;
  for (const WString& child : listing.folders) {
    const WString path = folder + child + W("\\");
    // A link may lead to a folder taken already, even to one that holds it.
    const std::optional<FileIdentity> identity = File_GetIdentity(path);
    if (identity && !outcome->walked.insert(*identity).second) continue;
    Take(input, path, outcome);
  }
}

const CInputSet::Listing& CInputSet::List(const WString& folder) {
  const auto [place, is_new] = listings_.try_emplace(Path_Key(folder));
  Listing& listing = place->second;
  if (!is_new) return listing;
  std::vector<FolderEntry> entries;
  listing.result = File_ReadFolder(folder, &entries);
  const auto by_name = [](const FolderEntry& a, const FolderEntry& b) {
    const int order = Str_CompareNoCase(a.name, b.name);
    return order != 0 ? order < 0 : a.name < b.name;
  };
  std::ranges::sort(entries, by_name);
  for (const FolderEntry& entry : entries) {
    if (entry.IsFolder()) {
      listing.folders.push_back(entry.name);
      continue;
    }
    const size_t file = listing.files.size();
    listing.files.push_back(entry.name);
    listing.upper_files.push_back(Path_FoldCase(entry.name));
    listing.upper_short_files.push_back(Path_FoldCase(entry.short_name));
    listing.places[listing.upper_files.back()].push_back(file);
    // The system opens a file by its short name as well: typed so, it is the same file.
    if (const WString& upper_short = listing.upper_short_files.back();
        !upper_short.empty() && upper_short != listing.upper_files.back())
      listing.places[upper_short].push_back(file);
  }
  return listing;
}

bool CInputSet::Excludes(const WString& folder, const WString& upper_name,
                         const WString& upper_short_name) {
  const WString upper_folder = Path_FoldCase(folder);
  bool excluded = false;
  for (Exclusion& exclusion : exclusions_) {
    const bool applies =
        exclusion.anywhere || (recurse_ ? upper_folder.starts_with(exclusion.upper_folder)
                                        : upper_folder == exclusion.upper_folder);
    if (!applies) continue;
    if (App_MatchWildcard(exclusion.upper_pattern, upper_name) ||
        (!exclusion.is_pattern && !upper_short_name.empty() &&
         exclusion.upper_pattern == upper_short_name))
      excluded = exclusion.used = true;
  }
  return excluded;
}

std::vector<WString> CInputSet::UnusedExclusions() const {
  std::vector<WString> unused;
  for (const Exclusion& exclusion : exclusions_) {
    if (!exclusion.used) unused.push_back(exclusion.given);
  }
  return unused;
}
