#pragma once

#include <unordered_set>

#include "base/win/folders.h"
#include "tools-app/settings/failure_report.h"

// Gathers the input files of a command line. They come out grouped by folder, in the order in
// which the folders were first named and each before its subfolders; within a folder the plain
// names as given, then the matches of patterns; and none twice.
class CInputSet {
 public:
  CInputSet(bool recurse, FailureReport report) : recurse_(recurse), report_(std::move(report)) {}

  // A path that ends with a name, or with a pattern of "*" and "?".
  void AddInput(WStringView path);
  // One input a line.
  void AddListFile(WStringView path);
  void AddExclusion(WStringView path);

  // Full paths. Reports each plain name that is nowhere to be found.
  std::vector<WString> Resolve();

 private:
  struct Input {
    WString given;
    WString upper_name;
    bool is_pattern;
    bool found = false;
  };
  struct Exclusion {
    WString upper_folder;
    WString upper_pattern;
  };
  struct Folder {
    Folder& Child(WStringView child_name);

    WString name;  // with its backslash
    std::vector<size_t> inputs = {};
    std::vector<Folder> children = {};
  };

  void Visit(Folder& folder, const WString& path, std::vector<size_t> inputs);
  void TakeFiles(const WString& path, const std::vector<FolderEntry>& entries,
                 const std::vector<size_t>& inputs);
  void Emit(const WString& folder, const WString& name);

  bool recurse_;
  FailureReport report_;
  Folder root_;
  std::vector<Input> inputs_;
  std::vector<Exclusion> exclusions_;
  std::vector<WString> files_;
  std::unordered_set<WString> emitted_;
};

// "*" is any run of characters and "?" any one; case counts.
bool App_MatchWildcard(WStringView pattern, WStringView name);
