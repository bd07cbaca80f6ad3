#include "tools-app/settings/command_line/options_file.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "base/checked_math.h"
#include "base/text/format.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "base/win/windows.h"
#include "tools-app/settings/app_util.h"
#include "tools-app/settings/command_line/option_names.h"
#include "tools-app/settings/content_room.h"
#include "tools-app/settings/schema.h"
#include "tools-app/settings/setting_rule.h"

namespace {

// In the order of COptionsFile::Fault; a bad value is told in the sentence of every door.
constexpr WStringView kFaultMessages[] = {
    {},
    W("%s: '%s' key of '%s' section has too many values."),
    W("%s: '%s' key of '%s' section has not enough values."),
    W("%s: '%s' key of '%s' section is unknown."),
    W("%s: '%s' key of '%s' section is given again with another value; the last one is used."),
    W("%s: '%s' key of '%s' section has bad value: a quote in it is not closed on its line, and "
      "inside quotes a quote is written twice."),
    W("%s: '%s' key of '%s' section is given again with another value, and which of them is meant "
      "cannot be told."),
    {},
};
constexpr WStringView kUndecodedSecretMessage =
    W("%s: line %d: '%s' key of '%s' section holds bytes that cannot be read as %s, and a password "
      "is used only as it was written.");
constexpr WStringView kUndecodedRefusedMessage =
    W("%s: line %d: '%s' key of '%s' section holds bytes that cannot be read as %s.");
constexpr WStringView kUndecodedTextMessage =
    W("%s: Warning: line %d: '%s' key of '%s' section holds bytes that cannot be read as %s; each "
      "is kept as U+FFFD.");
// Quotes around a part alone would make a password or a rule of the protection that nobody typed.
constexpr WStringView kQuotedPartMessage =
    W("It stands between quotes whole or not at all, and inside them a quote is written twice.");
constexpr WStringView kGuessedMessage = W("%s: Warning: %s.");
constexpr WStringView kBadRangePartMessage =
    W("%s: '%s' key of '%s' section has bad value: '%s' is no page and no range of pages, and is "
      "left out.");
constexpr WStringView kUnknownSectionMessage = W("%s: '%s' section is unknown.");
constexpr WStringView kNoJpeg2000Message =
    W("%s: '%s' key of '%s' section has bad value: JPEG 2000 needs PDF 1.5 or later, and 'Version' "
      "of 'Document.General' is lower.");

constexpr WStringView kNotTurnedOnMessage =
    W("%s: '%s' key of '%s' section is not used, since '%s' is not Yes; set it to Yes, or remove "
      "the key.");
constexpr WStringView kOtherLevelMessage =
    W("%s: '%s' key of '%s' section is a right of %d-bit protection, and 'EncryptionLevel' of "
      "'Document.Security' is %d.");
constexpr WStringView kNoSuchPageMessage =
    W("%s: '%s' key of '%s' section has bad value: pages count from 1, and -1 is the last page.");
constexpr WStringView kNoSignaturePictureMessage =
    W("%s: '%s' key of '%s' section is Image, and 'Graphic.FileName' of "
      "'Document.Security.DigitalSign' names no picture.");

// The protection and the signature of the files written.
constexpr WStringView kGuardedPrefix = W("Document.Security.");
// A key of the sending that cannot be read could send the files elsewhere, or to fewer people.
constexpr WStringView kSendingPrefix = W("Send.");
constexpr WStringView kSignatureGroup = W("Document.Security.DigitalSign");
// The rights of each key length.
constexpr std::pair<WStringView, int32_t> kRightsOfLevels[] = {{W("Document.Security.40"), 40},
                                                               {W("Document.Security.128"), 128}};
// The value of "Document.Security.DigitalSign.Graphic.Mode" that shows a picture.
constexpr int32_t kSignaturePicture = 2;

// One or two numbers, a page or a range, that the page selection reads as a page: a range may
// start at 0, end open ("5-") or be written backwards.
bool IsSameValue(const CSettingsEntry& one, const CSettingsEntry& other) {
  return one.GetInt() == other.GetInt() && one.GetReal() == other.GetReal() &&
         one.GetText() == other.GetText();
}

// The sentence by which a tool refuses the same values, so that both doors say one thing.
WString NoRoom() { return Str_FromLatin1(kNoRoomOnPageText); }

// By the value of "General.Units": inches, millimetres, points.
constexpr double kPointsPerUnit[] = {72, 72 / 25.4, 1};

}  // namespace

void COptionsFile::Apply(const CIniReader& file) {
  file_ = &file;
  if (warn_ && !file.Guess().empty()) warn_(Str_Format(kGuessedMessage, path_, file.Guess()));
  // Every "General" section goes first, since one of them may name the unit of all lengths.
  const auto is_general = [](const IniSection& section) {
    return Str_EqualsNoCase(section.name, W("General"));
  };
  for (const bool general : {true, false}) {
    for (const IniSection& section : file.Sections()) {
      if (is_general(section) == general) ApplySection(section);
    }
  }
  Set_CheckContentRoom(settings_, [this](std::span<const WStringView> keys, RoomFault fault) {
    return Refuse(keys, fault == RoomFault::kNoRoom ? NoRoom() : Set_DescribeRoomFault(fault));
  });
  CheckJpeg2000();
  file_ = nullptr;
}

bool COptionsFile::CheckDecoded(const WString& section, const IniKey& key, const Entries& targets) {
  if (!file_ || !file_->IsUndecodable(key.line)) return true;
  const bool is_secret = std::ranges::any_of(targets, [&](const CSettingsEntry* target) {
    return Set_IsSecret(target->Row(), key.value.text);
  });
  const auto is_under = [&](WStringView prefix) {
    return std::ranges::any_of(targets, [&](const CSettingsEntry* target) {
      return Str_StartsWithNoCase(target->Key(), prefix);
    });
  };
  // Text of the protection or of the sending that is not as written protects or sends otherwise.
  const bool is_guarded = is_under(kGuardedPrefix);
  const bool of_sending = is_under(kSendingPrefix);
  if (!is_secret && !is_guarded && !of_sending) {
    if (warn_)
      warn_(Str_Format(kUndecodedTextMessage, path_, key.line, key.name, section,
                       file_->EncodingName()));
    return true;
  }
  report_(Str_Format(is_secret ? kUndecodedSecretMessage : kUndecodedRefusedMessage, path_,
                     key.line, key.name, section, file_->EncodingName()));
  has_unread_secret_ |= is_secret || is_guarded;
  has_sending_fault_ |= of_sending;
  return false;
}

void COptionsFile::CheckProtection() {
  std::set<IniName> told;
  for (const auto& [setting, written] : written_) {
    if (!Str_StartsWithNoCase(setting, kGuardedPrefix)) continue;
    const std::optional<WString> why = WhyUnprotected(setting, written);
    if (!why || !told.insert(written).second) continue;
    report_(*why);
    has_guarded_fault_ = true;
  }
  // Pages count from 1, and -1 stands for the last: another number would sign a page that was
  // not asked for.
  const auto page = written_.find(kKeyDocumentSecurityDigitalSignPageNumber);
  if (const int32_t number = settings_.GetInt(kKeyDocumentSecurityDigitalSignPageNumber);
      page != written_.end() && (number == 0 || number < -1)) {
    report_(Str_Format(kNoSuchPageMessage, path_, page->second.second, page->second.first));
    has_guarded_fault_ = true;
  }
  const auto mode = written_.find(kKeyDocumentSecurityDigitalSignGraphicMode);
  if (mode != written_.end() && settings_.GetBool(kKeyDocumentSecurityDigitalSignEnable) &&
      settings_.GetInt(kKeyDocumentSecurityDigitalSignGraphicMode) == kSignaturePicture &&
      Str_Trim(settings_.GetText(kKeyDocumentSecurityDigitalSignGraphicFileName)).empty()) {
    report_(Str_Format(kNoSignaturePictureMessage, path_, mode->second.second, mode->second.first));
    has_guarded_fault_ = true;
  }
}

std::optional<WString> COptionsFile::WhyUnprotected(WStringView setting,
                                                    const IniName& written) const {
  const CSettingsEntry& entry = settings_.GetEntry(setting);
  const bool of_signature = Set_KeyMatches(kSignatureGroup, setting, false);
  const WStringView enable =
      of_signature ? kKeyDocumentSecurityDigitalSignEnable : kKeyDocumentSecurityEnable;
  // A key that keeps its default asks for nothing.
  if (Str_EqualsNoCase(setting, enable) || entry.HoldsDefault()) return std::nullopt;
  const auto& [section, key] = written;
  if (!settings_.GetBool(enable))
    return Str_Format(kNotTurnedOnMessage, path_, key, section, enable);
  const int32_t level = settings_.GetInt(kKeyDocumentSecurityEncryptionLevel);
  for (const auto& [group, length] : kRightsOfLevels) {
    if (Set_KeyMatches(group, setting, false) && level != length)
      return Str_Format(kOtherLevelMessage, path_, key, section, length, level);
  }
  return std::nullopt;
}

void COptionsFile::CheckJpeg2000() {
  const CSettingsEntry& type = settings_.GetEntry(kKeyDocumentCompressionColorType);
  const CSettingsEntry& version = settings_.GetEntry(kKeyDocumentGeneralVersion);
  const auto value_of = [](const CSettingsEntry& entry, WStringView name) {
    const auto found = std::ranges::find(entry.Row().value_names, name, &SettingsValueName::name);
    return found != entry.Row().value_names.end() ? found->value : 0;
  };
  const bool is_jpeg2000 = type.GetInt() == value_of(type, W("JPEG2000")) ||
                           type.GetInt() == value_of(type, W("JPEG2000/ZIP"));
  if (type.Kind() == SettingKind::kNull || !settings_.GetBool(kKeyDocumentCompressionGraphics) ||
      !is_jpeg2000 || version.GetInt() >= value_of(version, W("1.5")))
    return;
  const auto written = written_.find(type.Key());
  if (written == written_.end()) return;
  const auto& [section, key] = written->second;
  report_(Str_Format(kNoJpeg2000Message, path_, key, section));
  settings_.GetEntry(type.Key()) = CSettingsEntry(type.Row());
}

bool COptionsFile::Refuse(std::span<const WStringView> settings, WStringView why) {
  std::vector<std::pair<WString, WString>> keys;
  for (const WStringView setting : settings) {
    const auto found = written_.find(setting);
    if (found == written_.end()) continue;
    CSettingsEntry& entry = settings_.GetEntry(setting);
    entry = CSettingsEntry(entry.Row());
    if (std::ranges::find(keys, found->second) == keys.end()) keys.push_back(found->second);
  }
  for (const IniName& name : keys) {
    if (!refused_.insert(name).second) continue;
    Report(why.empty() ? Fault::kBadValue : Fault::kBadValueBecause, name.first, name.second, why);
  }
  return !keys.empty();
}

void COptionsFile::Report(Fault fault, const WString& section, const WString& key,
                          WStringView taken) const {
  if (fault == Fault::kBadValue || fault == Fault::kBadValueBecause) {
    const WString named = Str_Format(W("'%s' key of '%s' section"), key, section);
    report_(Str_Format(W("%s: %s"), path_, Set_DescribeBadValue(named, taken)));
    return;
  }
  report_(Str_Format(kFaultMessages[static_cast<size_t>(fault)], path_, key, section, taken));
}

void COptionsFile::ReportUnknown(const WString& section, const WString& key) {
  const WString name = key.empty() ? section : section + W(".") + key;
  if (key.empty()) report_(Str_Format(kUnknownSectionMessage, path_, section));
  if (!key.empty()) Report(Fault::kUnknown, section, key);
  // A misspelt name of the protection would leave the file open to anyone.
  has_guarded_fault_ |= Set_IsNearProtection(name);
  has_sending_fault_ |= Str_StartsWithNoCase(name, kSendingPrefix);
}

void COptionsFile::ApplySection(const IniSection& section) {
  if (Set_IsOptionName(section.name)) {
    for (const IniKey& key : section.keys) ApplyKey(section.name, key);
    return;
  }
  ReportUnknown(section.name, {});
  // Its keys are read as a misspelt section's: one of the protection's under another name would
  // leave the file open to anyone.
  for (const IniKey& key : section.keys)
    has_guarded_fault_ |= Set_IsProtectionKeyElsewhere(section.name, key.name);
}

void COptionsFile::ApplyKey(const WString& section, const IniKey& key) {
  const WString name = section + W(".") + key.name;
  CSettingsEntry& exact = settings_.GetEntry(name);
  const Entries targets =
      exact.Kind() != SettingKind::kNull ? Entries{&exact} : settings_.FindGroup(name);
  // Another tool's setting is passed over, so that one file may serve several tools; a value that
  // no tool would take is a fault of the file all the same.
  if (targets.empty()) {
    if (!Set_IsOptionName(name)) ReportUnknown(section, key.name);
    if (Set_IsOptionName(name)) CheckOtherToolsKey(section, key, name);
    return;
  }
  if (!CheckDecoded(section, key, targets)) return;
  const bool is_guarded = std::ranges::any_of(targets, [](const CSettingsEntry* target) {
    return Str_StartsWithNoCase(target->Key(), kGuardedPrefix);
  });
  // A setting given twice with two values, by the same name, by a wider section, or once through
  // its group and once by its own key: which of them the writer meant cannot be told.
  std::vector<std::pair<const CSettingsEntry*, CSettingsEntry>> before;
  for (const CSettingsEntry* target : targets) {
    if (written_.contains(target->Key())) before.emplace_back(target, *target);
  }
  const bool is_ranges = targets.size() == 1 && (targets.front()->Row().flags & kSettingPageRanges);
  const bool refuses_parts = std::ranges::any_of(
      targets, [](const CSettingsEntry* target) { return !Set_TakesQuotedParts(target->Row()); });
  const IniValue value = is_ranges ? UsableRanges(section, key) : key.value;
  WString taken;
  std::vector<Fault> faults;
  if (refuses_parts && key.value.part_quoted) {
    faults = {Fault::kBadValueBecause};
    taken = kQuotedPartMessage;
  } else {
    faults = Assign(targets, value, &taken);
  }
  // Ranges whose every part was named as left out are not named once more.
  if (is_ranges && value.kind == IniValueKind::kText && value.text.empty())
    std::erase(faults, Fault::kBadValue);
  const bool of_sending = std::ranges::any_of(targets, [](const CSettingsEntry* target) {
    return Str_StartsWithNoCase(target->Key(), kSendingPrefix);
  });
  // Every length would be read in another unit than the one meant.
  has_unit_fault_ |= !faults.empty() && Str_EqualsNoCase(name, kKeyGeneralUnits);
  // Of the protection, neither is used: the run writes nothing. Nor of the sending, which might
  // otherwise go to another server or person than the one meant.
  const bool changed = std::ranges::any_of(
      before, [](const auto& earlier) { return !IsSameValue(earlier.second, *earlier.first); });
  if (changed)
    faults.push_back(is_guarded || of_sending ? Fault::kGivenAgainGuarded : Fault::kGivenAgain);
  for (const Fault fault : faults) {
    Report(fault, section, key.name, taken);
    has_guarded_fault_ |= is_guarded;
    has_sending_fault_ |= of_sending;
  }
  for (const CSettingsEntry* target : targets)
    written_[WString(target->Key())] = {section, key.name};
  if (Str_EqualsNoCase(name, kKeyGeneralUnits)) {
    const auto unit = static_cast<size_t>(exact.GetInt());
    points_per_unit_ = unit < std::size(kPointsPerUnit) ? kPointsPerUnit[unit] : 1;
  }
}

void COptionsFile::CheckOtherToolsKey(const WString& section, const IniKey& key, WStringView name) {
  std::vector<CSettingsEntry> scratch;
  for (const SettingsSchemaEntry& row : SettingsSchema()) {
    if (Str_EqualsNoCase(row.key, name)) {
      scratch.assign(1, CSettingsEntry(row));
      break;
    }
    if (Set_KeyMatches(name, row.key, false)) scratch.emplace_back(row);
  }
  if (scratch.empty()) return;
  Entries targets;
  for (CSettingsEntry& entry : scratch) targets.push_back(&entry);
  WString taken;
  const std::vector<Fault> faults = Assign(targets, key.value, &taken);
  for (const Fault fault : faults) Report(fault, section, key.name, taken);
  if (!faults.empty()) return;
  const auto [before, first] = others_given_.try_emplace(Str_ToLower(name), scratch);
  if (!first && !std::ranges::equal(before->second, scratch, IsSameValue))
    Report(Fault::kGivenAgain, section, key.name);
  before->second = std::move(scratch);
}

IniValue COptionsFile::UsableRanges(const WString& section, const IniKey& key) {
  if (key.value.kind == IniValueKind::kEmpty || key.value.kind == IniValueKind::kUnclosedQuote)
    return key.value;
  IniValue usable{IniValueKind::kText};
  bool left_out = false;
  for (const WStringView part : Str_Split(key.value.text, W(",;"), true)) {
    if (App_IsPageRangePart(part)) {
      usable.text += (usable.text.empty() ? W("") : W(", ")) + WString(Str_Trim(part));
      continue;
    }
    report_(Str_Format(kBadRangePartMessage, path_, key.name, section, Str_Trim(part)));
    left_out = true;
  }
  return left_out ? usable : key.value;
}

std::vector<COptionsFile::Fault> COptionsFile::Assign(const Entries& targets, const IniValue& value,
                                                      WString* taken) const {
  CSettingsEntry& first = *targets.front();
  // Named with what the key takes, where its row can say it.
  const auto refused = [&] {
    *taken = Set_DescribeTaken(first.Row());
    return std::vector{taken->empty() ? Fault::kBadValue : Fault::kBadValueBecause};
  };
  if (value.kind == IniValueKind::kUnclosedQuote) return {Fault::kUnclosedQuote};
  if (value.kind == IniValueKind::kEmpty) {
    // Only a text can be empty: a number or a choice left out is no choice.
    if (first.Kind() != SettingKind::kText || (first.Row().flags & kSettingNotEmpty))
      return refused();
    first.SetText({});
    return {};
  }
  // What looks like numbers may be a password, or a value name such as "1.5".
  const bool as_text = value.kind == IniValueKind::kText || targets.size() == 1;
  // Ranges whose every part was left out have been named part by part.
  if (as_text && (first.Row().flags & kSettingPageRanges) && value.text.empty())
    return {Fault::kBadValue};
  if (as_text && (first.Row().flags & kSettingNotEmpty) && Str_Trim(value.text).empty())
    return refused();
  if (as_text && first.SetText(value.text)) return {};
  // Quotes may stand around any value: numbers between them are numbers still.
  if (value.numbers.empty()) return refused();
  const IniValueKind kind = value.kind != IniValueKind::kText       ? value.kind
                            : value.text.find('.') == WString::npos ? IniValueKind::kIntegers
                                                                    : IniValueKind::kReals;

  // Some of the edges of a box, say, would make another box than either meant: none is taken.
  if (value.numbers.size() < targets.size()) return {Fault::kNotEnoughValues};
  std::vector<Fault> faults;
  for (size_t i = 0; i < std::min(targets.size(), value.numbers.size()); ++i) {
    if (AssignNumber(targets[i], value.numbers[i], kind)) continue;
    // The key is named once, however many of its numbers its settings refuse.
    if (taken->empty()) faults.push_back(Fault::kBadValueBecause);
    if (taken->empty()) *taken = Set_DescribeTaken(targets[i]->Row());
  }
  if (value.numbers.size() > targets.size()) faults.push_back(Fault::kTooManyValues);
  return faults;
}

bool COptionsFile::AssignNumber(CSettingsEntry* entry, double number, IniValueKind kind) const {
  const SettingsSchemaEntry& row = entry->Row();
  switch (entry->Kind()) {
    case SettingKind::kReal:
      if (row.flags & kSettingLength) number *= points_per_unit_;
      return Set_TakesNumber(row, number) && entry->SetReal(number);
    case SettingKind::kInteger:
      // A number past what the setting holds would turn into another, as 2^32 - 1 into -1.
      return kind == IniValueKind::kIntegers && number >= INT32_MIN && number <= INT32_MAX &&
             Set_TakesNumber(row, number) && entry->SetInt(static_cast<int32_t>(number));
    default:
      return entry->SetText(Str_Format(W("%.15g"), number));
  }
}
