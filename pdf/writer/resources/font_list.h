#pragma once

#include "pdf/fonts/system_fonts.h"
#include "pdf/writer/resources/font.h"

// The fonts of a document. Each program is loaded once, whatever the names that lead to it.
class CPdfFontList {
 public:
  void SetOptions(const PdfFontOptions& options) { options_ = options; }

  // `weight` has a Windows character set in its high 16 bits.
  ErrCode AddFont(WStringView face, uint32_t weight, bool italic, int* font_id);
  int RegisterFont(std::shared_ptr<const CFontProgram> program);
  // Null for an id that was never given out.
  CPdfFont* Find(int font_id) const;

 private:
  PdfFontOptions options_;
  std::vector<std::unique_ptr<CPdfFont>> fonts_;
  std::map<FontRequest, int> ids_;
};
