#pragma once

#include <unordered_map>
#include <utility>

#include "base/checked_math.h"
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
  void AddStyledText(const CRunStyle& style, WStringView text);
  // A floating shape, placed from its column's left edge and from the top of its paragraph.
  void AddPicture(const PlacedPicture& picture, double column_left, double anchor_top);

  std::string Take() { return std::exchange(rtf_, {}); }

 private:
  std::string Escape(WChar c) const;

  const CCodePageNames& code_pages_;
  std::string rtf_;
  std::unordered_map<WChar, std::string> escapes_;
};
