#pragma once

#include <optional>

#include "tools-app/settings/failure_report.h"
#include "tools-app/settings/settings_tree.h"

// TOOL /i:input /il:list /x:exclusion /r /s:options /o:output
class CCommandLine {
 public:
  // Whether the program's arguments ask for a run without windows.
  static bool IsRequested(WStringView line);
  // Empty for an unclosed quote or a switch without its value; `fault` then names the switch and
  // the word.
  static std::optional<CCommandLine> Parse(WStringView line, WString* fault = nullptr);

  // Whether the line begins with a word, which is the tool's name, rather than a switch.
  bool NamesTool() const { return tokens_.front().kind == Switch::kNone; }
  const WString& ToolName() const { return tokens_.front().text; }
  // Whether "/?" stands anywhere on the line.
  bool AsksForUsage() const;
  bool NamesInputs() const {
    return !ValuesOf(Switch::kInput).empty() || !ValuesOf(Switch::kInputList).empty();
  }
  bool HasOutput() const { return !ValuesOf(Switch::kOutput).empty(); }
  const WString& Output() const { return Value(Switch::kOutput); }
  // Empty without /s:.
  const WString& OptionsFile() const { return Value(Switch::kOptions); }
  // A line for each word that is no switch, and for each switch of one value given twice.
  std::vector<WString> FindMisunderstood() const;

  // Applies the options file and the output path. False when the options file, or a line of it,
  // cannot be read, or a key of the protection or the signature is bad: the run must not go on
  // without, say, the passwords that it asks for. A key that the tool has but cannot use is
  // warned of.
  bool ApplySettings(CSettingsTree* settings, const FailureReport& report,
                     const FailureReport& warn) const;
  // `left_out` takes what was named and cannot be found or read. An exclusion that keeps out
  // nothing, perhaps misspelt, is warned of, and so is an exclusion list, which has no effect.
  std::vector<WString> GatherInputs(const FailureReport& report, const FailureReport& warn,
                                    std::vector<WString>* left_out) const;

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
  // The word may be the value of the switch named before it, and is named as asterisks where that
  // gives a secret.
  static std::optional<Token> TakeToken(WStringView* line, WString* fault,
                                        std::optional<WStringView> value_of);
  std::vector<WStringView> ValuesOf(Switch kind) const;
  // The only value of a switch that is given once at most.
  const WString& Value(Switch kind) const;

  std::vector<Token> tokens_;
};
