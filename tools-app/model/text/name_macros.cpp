#include "tools-app/model/text/name_macros.h"

#include <bit>

#include "base/text/format.h"
#include "base/text/string_util.h"
#include "base/win/windows.h"

namespace {

constexpr NameMacroInfo kMacros[] = {
    {kMacroToolName, W("Tool Name"), 32826},
    {kMacroDocumentName, W("Document Name"), 32811},
    {kMacroDocumentNumber, W("Document Number"), 32825},
    {kMacroPageNumber, W("Page Number"), 32812},
    {kMacroPage, W("PAGE"), 32823},
    {kMacroPages, W("PAGES"), 32824},
    {kMacroFileName, W("File Name"), 32813},
    {kMacroDate, W("Date"), 32814, W("Date (DD-MM-YYYY)")},
    {kMacroDate2, W("Date2"), 32827, W("Date (MM-DD-YYYY)")},
    {kMacroDate3, W("Date3"), 32828, W("Date (YY-MMM-DD)")},
    {kMacroYear, W("Year"), 32815},
    {kMacroMonth, W("Month"), 32816},
    {kMacroDay, W("Day"), 32817},
    {kMacroTime, W("Time"), 32818, W("Time (HH-mm-ss)")},
    {kMacroTime2, W("Time2"), 32829, W("Time (hh-mm-ss AM/PM)")},
    {kMacroHour, W("Hour"), 32819},
    {kMacroMinute, W("Minute"), 32820},
    {kMacroSecond, W("Second"), 32821},
    {kMacroBookmarkName, W("Bookmark Name"), 32950},
    {kMacroAutoNumber, W("Auto Number"), 32822},
};

const NameMacroInfo* FindMacro(WStringView keyword, uint32_t allowed) {
  for (const NameMacroInfo& macro : kMacros) {
    if ((macro.id & allowed) && Str_EqualsNoCase(macro.keyword, keyword)) return &macro;
  }
  return nullptr;
}

int64_t LocalTimeNow() {
  SYSTEMTIME now;
  GetLocalTime(&now);
  FILETIME packed{};
  SystemTimeToFileTime(&now, &packed);
  return std::bit_cast<int64_t>(packed);
}

// With GetDateFormatW or GetTimeFormatW.
WString FormatByLocale(decltype(&GetDateFormatW) format, const SYSTEMTIME& time,
                       const WChar* picture) {
  WChar text[128] = {};
  format(LOCALE_USER_DEFAULT, 0, &time, picture, text, static_cast<int>(std::size(text)));
  return text;
}

int AutoNumberWidth(int32_t documents) {
  return documents > 9999 ? 6 : documents > 999 ? 4 : documents > 99 ? 3 : 2;
}

}  // namespace

std::vector<NameMacroInfo> Tool_ListMacros(uint32_t allowed) {
  std::vector<NameMacroInfo> macros;
  for (const NameMacroInfo& macro : kMacros) {
    if (macro.id & allowed) macros.push_back(macro);
  }
  return macros;
}

WString App_GetMacroTag(NameMacro macro) {
  const std::vector<NameMacroInfo> found = Tool_ListMacros(macro);
  return found.empty() ? WString() : Str_Format(W("<%s>"), found.front().keyword);
}

WString Tool_DescribeUnknownMacros(WStringView text, uint32_t allowed) {
  const std::vector<WString> unknown = Tool_FindUnknownMacros(text, allowed);
  if (unknown.empty()) return {};
  WString named, known;
  for (const WString& macro : unknown)
    named += (named.empty() ? W("'") : W(", '")) + macro + W("'");
  for (const NameMacroInfo& macro : Tool_ListMacros(allowed))
    known += (known.empty() ? W("") : W(", ")) + App_GetMacroTag(macro.id);
  return Str_Format(W("%s in \"%s\" is none of %s."), named, text, known);
}

std::vector<WString> Tool_FindUnknownMacros(WStringView name_template, uint32_t allowed) {
  std::vector<WString> unknown;
  size_t open = WString::npos;
  for (size_t i = 0; i < name_template.size(); ++i) {
    if (name_template[i] == '<') {
      open = i;
    } else if (name_template[i] == '>' && open != WString::npos) {
      const WStringView tag = name_template.substr(open, i + 1 - open);
      if (!FindMacro(tag.substr(1, tag.size() - 2), allowed)) unknown.emplace_back(tag);
      open = WString::npos;
    }
  }
  if (open != WString::npos) unknown.emplace_back(name_template.substr(open));
  return unknown;
}

CNameMacros::CNameMacros(uint32_t allowed) : allowed_(allowed), local_time_(LocalTimeNow()) {}

void CNameMacros::Parse(WStringView name_template) {
  template_ = name_template;
  occurrences_.clear();
  used_ = 0;
  has_literal_ = false;
  size_t open = WString::npos;
  for (size_t i = 0; i < template_.size(); ++i) {
    const WChar character = template_[i];
    if (character == '<') {
      open = i;
    } else if (open == WString::npos) {
      has_literal_ |= character != '>' && separators_.find(character) == WString::npos;
    } else if (character == '>') {
      const WStringView keyword = WStringView(template_).substr(open + 1, i - open - 1);
      if (const NameMacroInfo* macro = FindMacro(keyword, allowed_)) {
        occurrences_.push_back({macro->id, open, i + 1});
        used_ |= macro->id;
      }
      open = WString::npos;
    }
  }
}

WString CNameMacros::Expand() const {
  WString result;
  bool has_own_content = has_literal_;
  size_t copied = 0;
  for (const Occurrence& occurrence : occurrences_) {
    const WString value = ValueOf(occurrence.macro);
    has_own_content |= !value.empty() && occurrence.macro != kMacroAutoNumber;
    result.append(template_, copied, occurrence.start - copied).append(value);
    copied = occurrence.end;
  }
  result.append(template_, copied);
  return has_own_content ? result : default_name_ + result;
}

WString CNameMacros::ValueOf(NameMacro macro) const {
  switch (macro) {
    case kMacroToolName:
      return tool_name_;
    case kMacroFileName:
      return file_name_;
    case kMacroBookmarkName:
      return bookmark_name_;
    case kMacroPageNumber:
    case kMacroPage:
      return Str_Format(W("%d"), page_number_);
    case kMacroPages:
      return Str_Format(W("%d"), page_count_);
    case kMacroAutoNumber:
      return Str_Format(W("%0*d"), AutoNumberWidth(document_count_), auto_number_ + int64_t{1});
    default:
      return TimeValueOf(macro);
  }
}

WString CNameMacros::TimeValueOf(NameMacro macro) const {
  const auto packed = std::bit_cast<FILETIME>(local_time_);
  SYSTEMTIME time{};
  FileTimeToSystemTime(&packed, &time);
  switch (macro) {
    case kMacroDate:
      return Str_Format(W("%02d-%02d-%04d"), time.wDay, time.wMonth, time.wYear);
    case kMacroDate2:
      return Str_Format(W("%02d-%02d-%04d"), time.wMonth, time.wDay, time.wYear);
    case kMacroDate3:
      return FormatByLocale(GetDateFormatW, time, W("yy'-'MMM'-'dd"));
    case kMacroTime:
      return FormatByLocale(GetTimeFormatW, time, W("HH'-'mm'-'ss"));
    case kMacroTime2:
      return FormatByLocale(GetTimeFormatW, time, W("hh'-'mm'-'ss tt"));
    case kMacroYear:
      return Str_Format(W("%04d"), time.wYear);
    case kMacroMonth:
      return Str_Format(W("%02d"), time.wMonth);
    case kMacroDay:
      return Str_Format(W("%02d"), time.wDay);
    case kMacroHour:
      return Str_Format(W("%02d"), time.wHour);
    case kMacroMinute:
      return Str_Format(W("%02d"), time.wMinute);
    case kMacroSecond:
      return Str_Format(W("%02d"), time.wSecond);
    default:
      return {};
  }
}
