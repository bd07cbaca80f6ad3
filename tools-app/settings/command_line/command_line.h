#pragma once

#include <optional>

#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/settings_tree.h"

// TOOL /i:input /il:list /x:exclusion /r /s:options /o:output
class CCommandLine {
 public:
  // Whether the program's arguments ask for a run without windows.
  static bool IsRequested(WStringView line);
  // Empty for an unclosed quote, a switch without its value, or a line that starts with no tool.
  static std::optional<CCommandLine> Parse(WStringView line);

  const WString& ToolName() const { return tokens_.front().text; }
  bool HasOutput() const { return !ValuesOf(Switch::kOutput).empty(); }

  // Applies the options file and the output path. False when the options file, or a line of it,
  // cannot be read, or a key of the protection or the signature is bad: the run must not go on
  // without, say, the passwords that it asks for.
  bool ApplySettings(CSettingsTree* settings, const FailureReport& report) const;
  std::vector<WString> GatherInputs(const FailureReport& report) const;

 private:
  enum class Switch {
    kNone,
    kInput,
    kInputList,
    kExclusion,
    kExclusionList,
    kOutput,
    kOptions,
    kRecurse
  };
  struct Token {
    Switch kind;
    WString text;
  };

  static Switch TakeSwitch(WStringView* text);
  static std::optional<Token> TakeToken(WStringView* line);
  std::vector<WStringView> ValuesOf(Switch kind) const;

  std::vector<Token> tokens_;
};
