#pragma once

#include <map>
#include <set>

#include "tools-app/settings/command_line/ini_reader.h"
#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/settings_tree.h"

// Gives the keys of an options file to a tool's settings. A key that names a group takes one
// number for each member; one that names another tool's setting is passed over, a value that it
// does not take reported, and one that names no setting is reported.
class COptionsFile {
 public:
  // The path names the file in the messages.
  COptionsFile(CSettingsTree* settings, WStringView path, FailureReport report,
               FailureReport warn = {})
      : settings_(*settings), path_(path), report_(std::move(report)), warn_(std::move(warn)) {}

  void Apply(const CIniReader& file);
  // For a tool that writes PDF files: a key of the protection or the signature that the file sets
  // and that the run would not use, since the file would go out with less protection than its
  // options ask for, is a guarded fault.
  void CheckProtection();
  // Whether a key of the protection or the signature was refused, misspelt or unused: a file
  // written without it would be open to anyone.
  bool HasGuardedFault() const { return has_guarded_fault_; }
  // Whether a secret, such as a password or a login in an address, or a key of the protection
  // holds bytes that do not decode: the run would use another than the one written.
  bool HasUnreadSecret() const { return has_unread_secret_; }
  // Whether a key of the sending was refused, misspelt or cannot be read: the files could go to
  // another server, by another way, or to fewer people than the file asks.
  bool HasSendingFault() const { return has_sending_fault_; }
  // Whether the unit of the lengths was refused: no length could be read as its writer meant.
  bool HasUnitFault() const { return has_unit_fault_; }
  // For each setting that the file set, its section and key as the file writes them.
  const std::map<WString, std::pair<WString, WString>, std::less<>>& Written() const {
    return written_;
  }

 private:
  using Entries = std::vector<CSettingsEntry*>;
  // A section and a key as the file writes them.
  using IniName = std::pair<WString, WString>;
  enum class Fault {
    kBadValue,
    kTooManyValues,
    kNotEnoughValues,
    kUnknown,
    kGivenAgain,
    kUnclosedQuote,
    kGivenAgainGuarded,
    // A value that the setting does not take, named with why: what the setting takes, or that it
    // leaves no room for the content.
    kBadValueBecause,
  };

  void ApplySection(const IniSection& section);
  void ApplyKey(const WString& section, const IniKey& key);
  // False when the key's line holds bytes that do not decode and a target is a secret.
  bool CheckDecoded(const WString& section, const IniKey& key, const Entries& targets);
  // A section, or with a key a key of it, that no setting has. An empty key names the section.
  void ReportUnknown(const WString& section, const WString& key);
  // The writer has JPEG 2000 only from PDF 1.5 on, and would fail each file far from the key.
  void CheckJpeg2000();
  std::optional<WString> WhyUnprotected(WStringView setting, const IniName& written) const;
  // Reports the keys of the file that set these settings, and gives them their defaults again.
  // False when the file set none of them.
  bool Refuse(std::span<const WStringView> settings, WStringView why = {});
  // What the setting takes follows a number that it does not.
  void Report(Fault fault, const WString& section, const WString& key,
              WStringView taken = {}) const;
  // The value of a key that the tool lacks, read as the tool that has it would read it, so that a
  // bad value, or a second value, is named whichever tool the file serves.
  void CheckOtherToolsKey(const WString& section, const IniKey& key, WStringView name);
  // The pages and ranges of a key of page ranges, less each part that names none, which is
  // reported. Empty when no part names a page.
  IniValue UsableRanges(const WString& section, const IniKey& key);
  // What the first target that a number did not fit takes goes to `taken`.
  std::vector<Fault> Assign(const Entries& targets, const IniValue& value, WString* taken) const;
  bool AssignNumber(CSettingsEntry* entry, double number, IniValueKind kind) const;

  CSettingsTree& settings_;
  WString path_;
  FailureReport report_;
  FailureReport warn_;
  const CIniReader* file_ = nullptr;
  double points_per_unit_ = 1;
  // Where each setting was given: its section and key as written.
  std::map<WString, std::pair<WString, WString>, std::less<>> written_;
  // The keys refused together with others, each named once however many rules refuse it.
  std::set<IniName> refused_;
  // The values that keys of other tools took, by their names in lower case.
  std::map<WString, std::vector<CSettingsEntry>, std::less<>> others_given_;
  bool has_guarded_fault_ = false;
  bool has_unread_secret_ = false;
  bool has_sending_fault_ = false;
  bool has_unit_fault_ = false;
};
