#pragma once

#include <unordered_map>
#include <utility>

#include "base/checked_math.h"
#include "base/io/stream.h"
#include "base/text/format.h"
#include "tools-app/tools/text_export/layout/run_style.h"

class CCodePageNames;

inline int32_t Tool_ToTwips(double points) { return ClampCast<int32_t>(points * 20 + 0.5); }

// A piece of RTF that is being put together.
class CRtfText {
 public:
  explicit CRtfText(const CCodePageNames& code_pages) : code_pages_(code_pages) {}

  void Add(std::string_view rtf) { rtf_ += rtf; }
  template <typename... Arguments>
  void Format(std::string_view format, const Arguments&... arguments) {
    rtf_ += Str_FormatA(format, arguments...);
  }
  // Whatever is not plain ASCII is written as Unicode, with its bytes in the code page for readers
  // that know no Unicode.
  void AddUnicodeText(WStringView text);
  // Text written from the right goes in runs of its own that say so, with the font and size as
  // those of such text too, so that a word processor orders it as it is read.
  void AddStyledText(const CRunStyle& style, WStringView text);
  // A floating shape, placed from its column's left edge and from the top of its paragraph. The
  // file of a picture that waits in a temporary file is copied a piece at a time to the output,
  // after what was put together before it.
  void AddPicture(const PlacedPicture& picture, double column_left, double anchor_top);

  // Where large pictures go; without one they are put together with the rest.
  void SetOutput(CStream* output) { output_ = output; }
  std::string Take() { return std::exchange(rtf_, {}); }
  // The first failure to copy a picture since the last call.
  ErrCode TakeFailure() { return std::exchange(failure_, kOk); }

 private:
  void AddRun(const CRunStyle& style, WStringView text, bool right_to_left);
  std::string Escape(WChar c) const;
  void AddHexLines(ByteSpan file);
  ErrCode CopyHexLines(CStream& file);

  const CCodePageNames& code_pages_;
  std::string rtf_;
  CStream* output_ = nullptr;
  ErrCode failure_ = kOk;
  std::unordered_map<WChar, std::string> escapes_;
};
