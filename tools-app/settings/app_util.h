#pragma once

#include <initializer_list>
#include <optional>

#include "base/error.h"
#include "base/types.h"

// "Error: [Application] Import failed.", translated. Empty for a code that has no text.
WString App_GetErrorText(ErrCode code);

// Paths that may hold name macros: a backslash between "<" and ">" separates nothing.
WString App_GetFolderPart(WStringView path);
WString App_GetFileNamePart(WStringView path, bool keep_extension);
// A destination is read as "folder\name", its folders parted by "\" or "/" outside "<...>": the
// window's file name, after its folder, as the command line's output. This gives "\" for each "/"
// that parts folders.
WString App_WithBackslashes(WStringView path);

// What a run says of margins, columns or pictures that leave no room for the content, whether the
// window's fields or an options file gave them.
inline constexpr char kNoRoomOnPageText[] =
    "The content does not fit between the margins of the page.";

// The pages of one part of a typed page range, between its commas and semicolons, counted from 1
// as typed: a page ("3"), or a range with a hyphen or blanks between its ends ("2-5", "5 2"),
// which may be written backwards, start at 0 or end open ("4-", whose last is INT32_MAX).
struct PageRangePart {
  int32_t first = 0;
  int32_t last = 0;
};

// Nothing for a part that is no page and no range of pages: "1.5", "-3", "3a5", "0", or a number
// past 2147483647, which no document reaches and which would stand for another.
std::optional<PageRangePart> App_ReadPageRangePart(WStringView part);
inline bool App_IsPageRangePart(WStringView part) {
  return App_ReadPageRangePart(part).has_value();
}

// Reads a whole file that a switch or a key names. A name that the system takes for a device is
// refused: the device would be read in place of the file, as an empty one or one that never ends.
ErrCode App_ReadNamedFile(WStringView path, Bytes* content);

// Creates an empty file, which keeps the name reserved, in the program's own temporary folder. A
// name beside the user's files comes from CReplacingFile::MakeOwnName, which the next run sweeps.
ErrCode App_MakeTempFileName(WString* path);

// Ends at the first empty part.
WString App_JoinRegistryPath(std::initializer_list<WStringView> parts);

// Opens the help at a topic file, or at its contents.
ErrCode App_ShowHelp(WStringView topic = {});
