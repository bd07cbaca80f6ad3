#include "tools-app/settings/command_line/command_line.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "base/io/file_system.h"
#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/secret_value.h"
#include "base/text/string_util.h"
#include "tools-app/settings/app_util.h"
#include "tools-app/settings/command_line/input_set.h"
#include "tools-app/settings/command_line/options_file.h"
#include "tools-app/settings/ineffective_settings.h"
#include "tools-app/settings/setting_rule.h"

namespace {

constexpr WStringView kUsageSwitch = W("/?");
constexpr WStringView kNotASwitchMessage =
    W("'%s' is not understood: the switches are /i: /il: /x: /xl: /r /s: and /o:.");
constexpr WStringView kTwoOutputsMessage =
    W("The output is named twice (/o:%s and /o:%s): a run writes one.");
constexpr WStringView kTwoOptionsMessage =
    W("The options file is named twice (/s:%s and /s:%s): a run reads one.");
constexpr WStringView kUnclosedQuoteMessage =
    W("The command line cannot be read: the quote in '%s' is not closed.");
constexpr WStringView kNoValueMessage =
    W("The command line cannot be read: %s has no value; give it right after the colon, in quotes "
      "if it holds a blank.");
constexpr WStringView kBadLineMessage = W("%s: line %d is neither a section nor a key.");
constexpr WStringView kZeroByteLineMessage =
    W("%s: line %d holds a zero byte: the file may be UTF-16 without its byte-order mark; save it "
      "with the mark, or in UTF-8.");
constexpr WStringView kUnreadMessage =
    W("%s: nothing was written, since a line of the options file cannot be read.");
constexpr WStringView kUnsentMessage =
    W("%s: nothing was sent, since a key of the sending cannot be read.");
constexpr WStringView kSendFilesName = W("SendFiles");
constexpr WStringView kNoUnitMessage =
    W("%s: nothing was written, since the unit of its lengths cannot be told.");
constexpr WStringView kUnprotectedMessage =
    W("%s: nothing was written, since the protection or the signature that it asks for cannot be "
      "applied.");

constexpr WStringView kUnusedExclusionMessage =
    W("/x:%s: Warning: it matches none of the inputs' files, so it keeps nothing out.");
constexpr WStringView kExclusionListMessage =
    W("/xl:%s: Warning: an exclusion list has no effect; give each exclusion with /x:.");

constexpr WStringView kIneffectiveMessage =
    W("%s: Warning: '%s' key of '%s' section has no effect%s.");

// Each key once, though it sets a group of settings. A default changes nothing either way.
void WarnIneffective(WStringView tool, const COptionsFile& options, const CSettingsTree& settings,
                     WStringView path, const FailureReport& warn) {
  std::set<std::pair<WString, WString>> told;
  for (const auto& [setting, written] : options.Written()) {
    if (settings.GetEntry(setting).HoldsDefault()) continue;
    const std::optional<WString> why = Set_WhyIneffective(tool, settings, setting);
    if (why && told.insert(written).second)
      warn(Str_Format(kIneffectiveMessage, path, written.second, written.first, *why));
  }
}

// Up to the next blank or tab outside quotes, as Windows splits a program's arguments: a quote
// opens or closes a quoted part anywhere in the word and is not a part of it, unless an odd number
// of backslashes stands before it; backslashes before a quote are halved. Empty for an open quote.
std::optional<WString> TakeWord(WStringView* line) {
  WString word;
  bool quoted = false;
  size_t i = 0;
  while (i < line->size() && (quoted || ((*line)[i] != ' ' && (*line)[i] != '\t'))) {
    size_t backslashes = 0;
    while (i + backslashes < line->size() && (*line)[i + backslashes] == '\\') ++backslashes;
    if (backslashes == 0 && (*line)[i] != '"') {
      word += (*line)[i++];
      continue;
    }
    if (i + backslashes == line->size() || (*line)[i + backslashes] != '"') {
      word.append(backslashes, '\\');
      i += backslashes;
      continue;
    }
    word.append(backslashes / 2, '\\');
    if (backslashes % 2) {
      word += '"';
    } else {
      quoted = !quoted;
    }
    i += backslashes + 1;
  }
  if (quoted) return std::nullopt;
  line->remove_prefix(i);
  return word;
}

// Macros are left for the tool. One at the very start may stand for a full path.
WString ResolveFolder(WStringView folder) {
  if (folder.starts_with('<')) return WString(folder);
  const WStringView plain = Path_Folder(folder.substr(0, folder.find('<')));
  return Path_Join(File_GetFullPath(plain.empty() ? W(".") : plain), folder.substr(plain.size()));
}

void SetDestination(WStringView output, CSettingsTree* settings) {
  WString path = App_WithBackslashes(output);
  if (path.size() >= 2 && path[1] == ':' && path.find('\\') != 2) path.insert(2, W(".\\"));
  settings->SetText(kKeyGeneralDestinationFolderName, ResolveFolder(App_GetFolderPart(path)));
  settings->SetText(kKeyGeneralDestinationFileName, App_GetFileNamePart(path, true));
}

}  // namespace

bool CCommandLine::IsRequested(WStringView line) {
  return !Str_Trim(line).empty() && !line.starts_with(';');
}

CCommandLine::Switch CCommandLine::TakeSwitch(WStringView* text) {
  static constexpr std::pair<WStringView, Switch> kSwitches[] = {
      {W("/i:"), Switch::kInput},     {W("/il:"), Switch::kInputList},
      {W("/x:"), Switch::kExclusion}, {W("/xl:"), Switch::kExclusionList},
      {W("/o:"), Switch::kOutput},    {W("/s:"), Switch::kOptions},
      {W("/r"), Switch::kRecurse},
  };
  WStringView name = text->substr(0, text->find_first_of(W(" \t")));
  if (const size_t colon = name.find(':'); colon != name.npos) name = name.substr(0, colon + 1);
  for (const auto& [known, kind] : kSwitches) {
    if (!Str_EqualsNoCase(name, known)) continue;
    text->remove_prefix(name.size());
    return kind;
  }
  return Switch::kNone;
}

std::optional<CCommandLine::Token> CCommandLine::TakeToken(WStringView* line, WString* fault,
                                                           std::optional<WStringView> value_of) {
  const WStringView start = *line;
  const std::optional<WString> word = TakeWord(line);
  if (!word) {
    *fault = Str_Format(kUnclosedQuoteMessage,
                        Str_HideSecretsInText(start, Set_IsSecretSwitch, value_of));
    return std::nullopt;
  }
  // The quotes may stand around the whole switch, as shells put them, or around a part of it.
  WStringView value = *word;
  const Switch kind = TakeSwitch(&value);
  if (kind == Switch::kRecurse) return Token{kind, {}};
  if (kind != Switch::kNone && value.empty()) {
    *fault = Str_Format(kNoValueMessage, WStringView(*word));
    return std::nullopt;
  }
  return Token{kind, WString(kind == Switch::kNone ? WStringView(*word) : value)};
}

std::optional<CCommandLine> CCommandLine::Parse(WStringView line, WString* fault) {
  CCommandLine result;
  WString unused;
  for (line = Str_Trim(line); !line.empty(); line = Str_Trim(line)) {
    // A word that is not a switch of ours may be a switch whose value is the next word.
    const std::optional<WStringView> value_of =
        !result.tokens_.empty() && result.tokens_.back().kind == Switch::kNone
            ? Str_NameLeavingValueToNextWord(result.tokens_.back().text)
            : std::nullopt;
    std::optional<Token> token = TakeToken(&line, fault ? fault : &unused, value_of);
    if (!token) return std::nullopt;
    result.tokens_.push_back(std::move(*token));
  }
  if (result.tokens_.empty()) return std::nullopt;
  return result;
}

bool CCommandLine::AsksForUsage() const {
  return std::ranges::any_of(tokens_, [](const Token& token) {
    return token.kind == Switch::kNone && token.text == kUsageSwitch;
  });
}

std::vector<WString> CCommandLine::FindMisunderstood() const {
  std::vector<WString> lines;
  // A password may follow its own switch as the next word, as "-password secret".
  std::optional<WStringView> value_of;
  for (const Token& token : std::span(tokens_).subspan(1)) {
    if (token.kind != Switch::kNone) {
      value_of.reset();
      continue;
    }
    const bool hidden = value_of && Set_IsSecretSwitch(*value_of, token.text);
    const WString shown =
        hidden ? WString(kHiddenWord) : Str_HideSecretValue(token.text, Set_IsSecretSwitch);
    lines.push_back(Str_Format(kNotASwitchMessage, shown));
    value_of = hidden ? std::nullopt : Str_NameLeavingValueToNextWord(token.text);
  }
  // One output and one options file: which of two was meant cannot be told.
  const std::pair<Switch, WStringView> kSingle[] = {{Switch::kOutput, kTwoOutputsMessage},
                                                    {Switch::kOptions, kTwoOptionsMessage}};
  for (const auto& [kind, message] : kSingle) {
    const std::vector<WStringView> values = ValuesOf(kind);
    if (values.size() > 1) lines.push_back(Str_Format(message, values[0], values[1]));
  }
  return lines;
}

const WString& CCommandLine::Value(Switch kind) const {
  static const WString kNone;
  const auto found = std::ranges::find(tokens_, kind, &Token::kind);
  return found == tokens_.end() ? kNone : found->text;
}

std::vector<WStringView> CCommandLine::ValuesOf(Switch kind) const {
  std::vector<WStringView> values;
  for (const Token& token : tokens_) {
    if (token.kind == kind) values.push_back(token.text);
  }
  return values;
}

bool CCommandLine::ApplySettings(CSettingsTree* settings, const FailureReport& report,
                                 const FailureReport& warn) const {
  if (const std::vector<WStringView> paths = ValuesOf(Switch::kOptions); !paths.empty()) {
    CIniReader file;
    if (const ErrCode result = file.Load(paths.back()); Err_Failed(result)) {
      report(App_DescribeFailure(paths.back(), result));
      return false;
    }
    for (const size_t line : file.BadLines()) {
      report(Str_Format(file.HoldsZero(line) ? kZeroByteLineMessage : kBadLineMessage, paths.back(),
                        line));
    }
    COptionsFile options(settings, paths.back(), report, warn);
    options.Apply(file);
    // Where the protection has no effect at all, it is warned of as any other such key.
    if (!Set_WhyIneffective(ToolName(), *settings, kKeyDocumentSecurityEnable))
      options.CheckProtection();
    // What cannot be read may have asked for a protection, and a file without it is worse than
    // none.
    const bool unread = !file.BadLines().empty() || options.HasUnreadSecret();
    if (Str_EqualsNoCase(ToolName(), kSendFilesName) && options.HasSendingFault()) {
      report(Str_Format(kUnsentMessage, paths.back()));
      return false;
    }
    if (options.HasUnitFault()) {
      report(Str_Format(kNoUnitMessage, paths.back()));
      return false;
    }
    // Sending writes and protects no file: a misspelt name of the protection is only named.
    const bool protects = !Str_EqualsNoCase(ToolName(), kSendFilesName);
    if (unread || (protects && options.HasGuardedFault())) {
      report(Str_Format(unread ? kUnreadMessage : kUnprotectedMessage, paths.back()));
      return false;
    }
    WarnIneffective(ToolName(), options, *settings, paths.back(), warn);
  }
  if (HasOutput()) SetDestination(Output(), settings);
  return true;
}

std::vector<WString> CCommandLine::GatherInputs(const FailureReport& report,
                                                const FailureReport& warn,
                                                std::vector<WString>* left_out) const {
  CInputSet inputs(!ValuesOf(Switch::kRecurse).empty(), report, warn);
  for (const Token& token : tokens_) {
    if (token.kind == Switch::kInput) inputs.AddInput(token.text);
    if (token.kind == Switch::kInputList) inputs.AddListFile(token.text);
    if (token.kind == Switch::kExclusion) inputs.AddExclusion(token.text);
  }
  std::vector<WString> paths = inputs.Resolve();
  *left_out = inputs.LeftOut();
  for (const WString& exclusion : inputs.UnusedExclusions())
    warn(Str_Format(kUnusedExclusionMessage, exclusion));
  for (const WStringView list : ValuesOf(Switch::kExclusionList))
    warn(Str_Format(kExclusionListMessage, list));
  return paths;
}
