#pragma once

#include <map>
#include <set>
#include <unordered_map>

#include "base/io/file_system.h"
#include "base/win/folders.h"
#include "tools-app/settings/failure_report.h"

// Gathers the input files of a command line in the order of the inputs that name them: a plain
// name gives its file where it stands, by its long name or by its short one as the system opens
// it, a pattern its matches among the long names in name order. With "/r" each input
// also takes the same from every subfolder, a folder's own files before those of its
// subfolders, and the subfolders in name order; a folder that links lead to is taken once. A file
// named twice is taken twice, as the window takes it.
class CInputSet {
 public:
  CInputSet(bool recurse, FailureReport report, FailureReport warn = {})
      : recurse_(recurse), report_(std::move(report)), warn_(std::move(warn)) {}

  // A path that ends with a name, or with a pattern of "*" and "?".
  void AddInput(WStringView path);
  // One input a line.
  void AddListFile(WStringView path);
  // Applies to every input, wherever it stands.
  void AddExclusion(WStringView path);

  // Full paths. Reports each plain name that is nowhere to be found, each pattern that matches no
  // file, and each folder that cannot be read.
  std::vector<WString> Resolve();
  // What was named and is not among the paths, since it cannot be found or read, as given.
  const std::vector<WString>& LeftOut() const { return left_out_; }
  // The exclusions, as given, that kept out no file that an input named.
  std::vector<WString> UnusedExclusions() const;

 private:
  struct Input {
    WString given;
    WString folder;  // full, with its backslash
    WString name;
    WString upper_name;
    bool is_pattern = false;
    ErrCode failure = kOk;  // of a list file that cannot be read, or of a device's name
  };
  struct Exclusion {
    WString given;
    WString upper_folder;
    WString upper_pattern;
    // A name without a folder leaves out what it matches in every folder that the inputs reach.
    bool anywhere = false;
    bool is_pattern = false;
    bool used = false;
  };
  // In name order.
  struct Listing {
    ErrCode result = kOk;
    std::vector<WString> files;
    std::vector<WString> upper_files;        // of each file, in upper case
    std::vector<WString> upper_short_files;  // the short name of each, empty where it has none
    // Where each upper-case name, long or short, stands among the files, so that a long list of
    // names takes each from a large folder at once.
    std::unordered_map<WString, std::vector<size_t>> places;
    std::vector<WString> folders;
  };

  // What the system says of a folder of the inputs, asked once for all that share it.
  struct FolderFacts {
    bool is_folder = false;
    std::optional<FileIdentity> identity;
  };

  struct Outcome {
    bool found = false;    // a file that the input names, taken or excluded
    bool blocked = false;  // a folder that cannot be listed, told of once
    // With "/r", each real folder is taken once, whichever names lead to it.
    std::set<FileIdentity> walked;
  };

  const WString& FullFolder(WStringView folder);
  const FolderFacts& Facts(const WString& folder);
  void Drop(WStringView given, ErrCode code, WStringView details = {});
  void Take(const Input& input, const WString& folder, Outcome* outcome);
  const Listing& List(const WString& folder);
  // Marks the exclusions that keep the file out. A plain name keeps it out by its short name too.
  bool Excludes(const WString& folder, const WString& upper_name,
                const WString& upper_short_name = {});

  bool recurse_;
  FailureReport report_;
  FailureReport warn_;
  std::vector<Input> inputs_;
  std::vector<Exclusion> exclusions_;
  // By the folder as given.
  std::map<WString, WString> full_folders_;
  // By the full folder of an input.
  std::map<WString, FolderFacts> folder_facts_;
  // By Path_Key: each folder is listed once.
  std::map<WString, Listing> listings_;
  std::set<WString> unreadable_told_;
  std::vector<WString> files_;
  std::vector<WString> left_out_;
};

// "*" is any run of characters and "?" any one; case counts.
bool App_MatchWildcard(WStringView pattern, WStringView name);
