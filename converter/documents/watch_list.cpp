#include "converter/documents/watch_list.h"

#include <algorithm>

#include "base/io/file_system.h"
#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "base/text/text_decoding.h"
#include "base/text/unicode.h"
#include "ui/translation.h"

namespace {

WString DoubtOf(const DecodedText& decoded) {
  WString doubt = Str_DescribeGuess(decoded, Ui_Translate(kGuessedReading));
  if (!decoded.undecodable_lines.empty()) {
    WString lines;
    for (const size_t line : decoded.undecodable_lines)
      lines += Str_Format(lines.empty() ? W("%d") : W(", %d"), line);
    if (!doubt.empty()) doubt += W(". ");
    doubt += Ui_Format(L"Lines %s hold bytes that cannot be read as %s, each kept as U+FFFD", lines,
                       Str_EncodingName(decoded.encoding));
  }
  return doubt;
}

}  // namespace

std::vector<WString> Conv_LoadWatchedFolders(WStringView list_file, WString* doubt) {
  Bytes content;
  if (File_ReadAll(list_file, &content) == kErrFileNotFound) Conv_SaveWatchedFolders(list_file, {});
  const DecodedText decoded = Str_DecodeText(content);
  if (doubt) *doubt = DoubtOf(decoded);
  const WString& text = decoded.text;
  std::vector<WString> folders;
  for (const WStringView line : Str_Split(text, L"\r\n")) {
    WString folder = Path_Join(line, {});
    // By what the folders are, not by their spelling: "inbox", "inbox\..\inbox" and a link to it
    // are watched once.
    const auto same = [&](const WString& kept) { return Path_SameFile(kept, folder); };
    if (std::ranges::none_of(folders, same)) folders.push_back(std::move(folder));
  }
  return folders;
}

// In the code page, as earlier versions read it, unless a folder's name is beyond it.
void Conv_SaveWatchedFolders(WStringView list_file, std::span<const WString> folders) {
  WString lines;
  for (const WString& folder : folders) lines += folder + L"\r\n";
  std::string text = Str_WideToAnsi(lines);
  if (Str_AnsiToWide(text) != lines) text = Str_Utf16ToUtf8(lines);
  // A list whose bytes would be read back otherwise, or only by a guess, gets the mark of UTF-8.
  const DecodedText read_back = Str_DecodeText(AsBytes(text));
  if (read_back.other_reading || read_back.text != lines)
    text = "\xEF\xBB\xBF" + Str_Utf16ToUtf8(lines);
  File_WriteAll(list_file, AsBytes(text));
}
