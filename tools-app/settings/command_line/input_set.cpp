#include "tools-app/settings/command_line/input_set.h"

#include <algorithm>
#include <unordered_map>

#include "base/io/file_system.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "tools-app/settings/command_line/ini_reader.h"

namespace {

constexpr WStringView kSeparators = W("\\/");

std::pair<WStringView, WStringView> SplitOffName(WStringView path) {
  const size_t name_start = path.find_last_of(W("\\/:")) + 1;
  return {path.substr(0, name_start), path.substr(name_start)};
}

WString FullFolder(WStringView folder) {
  return Path_Join(File_GetFullPath(folder.empty() ? W(".") : folder), {});
}

// A folder below the current one keeps its own place in the order, so it stays as it was given.
bool IsPlainRelative(WStringView folder) {
  return !folder.empty() && !Path_IsSeparator(folder[0]) && folder.find(':') == folder.npos &&
         std::ranges::none_of(Str_Split(folder, kSeparators),
                              [](WStringView name) { return name == W(".") || name == W(".."); });
}

bool LeadsBack(const WString& parent, const FolderEntry& entry) {
  if (!entry.IsLink()) return false;
  for (size_t end = parent.find('\\'); end != parent.npos; end = parent.find('\\', end + 1)) {
    if (File_IsSame(parent.substr(0, end + 1), parent + entry.name)) return true;
  }
  return false;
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

CInputSet::Folder& CInputSet::Folder::Child(WStringView child_name) {
  const auto found = std::ranges::find_if(
      children, [&](const Folder& child) { return Str_EqualsNoCase(child.name, child_name); });
  return found != children.end() ? *found : children.emplace_back(Folder{WString(child_name)});
}

void CInputSet::AddInput(WStringView path) {
  const auto [given_folder, name] = SplitOffName(path);
  const WString full = FullFolder(given_folder);
  if (!File_IsFolder(full)) return report_(App_DescribeFailure(path, kErrPathNotFound));
  const WStringView place = IsPlainRelative(given_folder) ? given_folder : full;
  WString prefix(place.starts_with(W("\\\\")) ? W("\\\\") : W(""));
  Folder* folder = &root_;
  for (const WStringView step : Str_Split(place, kSeparators)) {
    folder = &folder->Child(std::exchange(prefix, {}).append(step) + W("\\"));
  }
  folder->inputs.push_back(inputs_.size());
  inputs_.push_back({WString(path), Str_ToUpper(name), name.find_first_of(W("*?")) != name.npos});
}

void CInputSet::AddListFile(WStringView path) {
  Bytes content;
  if (const ErrCode result = File_ReadAll(path, &content); Err_Failed(result)) {
    return report_(App_DescribeFailure(path, result));
  }
  const WString text = App_DecodeMarkedText(content).value_or(Str_AnsiToWide(AsText(content)));
  for (const WStringView line : Str_Split(text, W("\r\n"))) {
    if (!Str_Trim(line).empty()) AddInput(Str_Trim(line));
  }
}

void CInputSet::AddExclusion(WStringView path) {
  const auto [folder, name] = SplitOffName(path);
  exclusions_.push_back({Str_ToUpper(FullFolder(folder)), Str_ToUpper(name)});
}

std::vector<WString> CInputSet::Resolve() {
  for (Folder& top : root_.children) Visit(top, top.name, {});
  for (const Input& input : inputs_) {
    if (input.is_pattern || input.found) continue;
    report_(App_DescribeFailure(input.given,
                                File_IsFolder(input.given) ? kErrIsFolder : kErrFileNotFound));
  }
  return files_;
}

void CInputSet::Visit(Folder& folder, const WString& path, std::vector<size_t> inputs) {
  inputs.insert(inputs.end(), folder.inputs.begin(), folder.inputs.end());
  std::ranges::sort(inputs);
  if (!inputs.empty()) {
    const WString full = FullFolder(path);
    const std::vector<FolderEntry> entries = File_ListFolder(full);
    TakeFiles(full, entries, inputs);
    std::unordered_set<WString> named;
    for (const Folder& child : folder.children) named.insert(Str_ToUpper(child.name));
    for (const FolderEntry& entry : entries) {
      if (!recurse_ || !entry.IsFolder() || LeadsBack(full, entry)) continue;
      const WString name = entry.name + W("\\");
      if (!named.contains(Str_ToUpper(name))) folder.children.push_back({name});
    }
  }
  if (!recurse_) inputs.clear();
  for (Folder& child : folder.children) Visit(child, path + child.name, inputs);
}

void CInputSet::TakeFiles(const WString& path, const std::vector<FolderEntry>& entries,
                          const std::vector<size_t>& inputs) {
  std::vector<WStringView> patterns;
  for (const size_t index : inputs) {
    if (inputs_[index].is_pattern) patterns.push_back(inputs_[index].upper_name);
  }
  std::unordered_map<WString, const WString*> by_upper_name;
  std::vector<const WString*> matches;
  for (const FolderEntry& entry : entries) {
    if (entry.IsFolder()) continue;
    const WString upper = Str_ToUpper(entry.name);
    by_upper_name.emplace(upper, &entry.name);
    if (std::ranges::any_of(patterns, [&](WStringView p) { return App_MatchWildcard(p, upper); })) {
      matches.push_back(&entry.name);
    }
  }
  for (const size_t index : inputs) {
    const auto file = by_upper_name.find(inputs_[index].upper_name);
    if (file == by_upper_name.end()) continue;
    inputs_[index].found = true;
    Emit(path, *file->second);
  }
  for (const WString* name : matches) Emit(path, *name);
}

void CInputSet::Emit(const WString& folder, const WString& name) {
  const WString upper_folder = Str_ToUpper(folder);
  const WString upper_name = Str_ToUpper(name);
  for (const Exclusion& exclusion : exclusions_) {
    const bool applies = recurse_ ? upper_folder.starts_with(exclusion.upper_folder)
                                  : upper_folder == exclusion.upper_folder;
    if (applies && App_MatchWildcard(exclusion.upper_pattern, upper_name)) return;
  }
  if (emitted_.insert(upper_folder + upper_name).second) files_.push_back(folder + name);
}
