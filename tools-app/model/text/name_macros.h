#pragma once

#include "base/types.h"

// One bit a macro, so that a set of them is a mask.
enum NameMacro : uint32_t {
  kMacroToolName = 0x100,
  kMacroDocumentName = 0x200,
  kMacroDocumentNumber = 0x400,
  kMacroPageNumber = 0x800,
  kMacroPage = 0x1000,
  kMacroPages = 0x2000,
  kMacroFileName = 0x10000,
  kMacroDate = 0x20000,
  kMacroYear = 0x40000,
  kMacroMonth = 0x80000,
  kMacroDay = 0x100000,
  kMacroTime = 0x200000,
  kMacroHour = 0x400000,
  kMacroMinute = 0x800000,
  kMacroSecond = 0x1000000,
  kMacroDate2 = 0x2000000,
  kMacroDate3 = 0x4000000,
  kMacroTime2 = 0x8000000,
  kMacroBookmarkName = 0x10000000,
  kMacroAutoNumber = 0x40000000,
};

// What each kind of template admits.
inline constexpr uint32_t kMacrosForWatermarks = 0x0FFE0000;  // every date and time
inline constexpr uint32_t kMacrosForTextLabels =
    kMacrosForWatermarks | kMacroToolName | kMacroFileName;
inline constexpr uint32_t kMacrosForFileNames = kMacrosForTextLabels | kMacroAutoNumber;
inline constexpr uint32_t kMacrosForNumbering =
    kMacrosForWatermarks | kMacroPageNumber | kMacroPage | kMacroPages;
inline constexpr uint32_t kMacrosForBookmarks = kMacrosForNumbering | kMacroBookmarkName;

struct NameMacroInfo {
  NameMacro id;
  WStringView keyword;
  int menu_command;
  WStringView menu_text = {};  // empty: the keyword is shown
};

// The admitted macros in the order of their menu.
std::vector<NameMacroInfo> Tool_ListMacros(uint32_t allowed);
// "<keyword>".
WString App_GetMacroTag(NameMacro macro);
// Each "<...>" of a template that names no admitted macro, and a "<" that is never closed: the
// expansion would leave them as they stand.
std::vector<WString> Tool_FindUnknownMacros(WStringView name_template, uint32_t allowed);
// What a warning tells of a text whose "<...>" names none of its macros: those, the text and the
// macros that it takes. Empty when every one is a macro of it.
WString Tool_DescribeUnknownMacros(WStringView text, uint32_t allowed);

// Expands templates such as "<File Name>_<Auto Number>". All expansions of one object show the
// time at which it was made.
class CNameMacros {
 public:
  explicit CNameMacros(uint32_t allowed);

  void SetToolName(WStringView text) { tool_name_ = text; }
  void SetFileName(WStringView text) { file_name_ = text; }
  void SetBookmarkName(WStringView text) { bookmark_name_ = text; }
  // Put in front of a result that has nothing of its own.
  void SetDefaultName(WStringView text) { default_name_ = text; }
  // Characters that are not "something of its own". Set them before Parse.
  void SetSeparator(WStringView characters) { separators_ = characters; }
  void SetPageNumber(int32_t number) { page_number_ = number; }
  void SetPageCount(int32_t count) { page_count_ = count; }
  // Printed plus one, as wide as the document count needs.
  void SetAutoNumber(int32_t number) { auto_number_ = number; }
  void SetDocumentCount(int32_t count) { document_count_ = count; }

  void Parse(WStringView name_template);
  // Of the parsed template.
  bool Uses(uint32_t macros) const { return used_ & macros; }
  WString Expand() const;
  WString Expand(WStringView name_template) {
    Parse(name_template);
    return Expand();
  }

 private:
  struct Occurrence {
    NameMacro macro;
    size_t start;
    size_t end;
  };

  WString ValueOf(NameMacro macro) const;
  WString TimeValueOf(NameMacro macro) const;

  uint32_t allowed_;
  int64_t local_time_;  // a FILETIME
  WString tool_name_;
  WString file_name_;
  WString bookmark_name_;
  WString default_name_;
  WString separators_;
  int32_t page_number_ = 1;
  int32_t page_count_ = 1;
  int32_t auto_number_ = -1;
  int32_t document_count_ = -1;
  WString template_;
  std::vector<Occurrence> occurrences_;
  uint32_t used_ = 0;
  bool has_literal_ = false;
};
