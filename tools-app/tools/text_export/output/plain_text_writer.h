#pragma once

#include "tools-app/tools/text_export/output/text_sink.h"

// A line for each paragraph and an empty one behind each block, in the chosen code page.
class CPlainTextWriter final : public CTextSink {
 public:
  explicit CPlainTextWriter(const CCodePageNames& code_pages) : CTextSink(code_pages) {}

  ErrCode Begin(const WString& path, FileDisposition disposition) override;
  ErrCode WritePage(const CTextLayout& layout) override;
  WStringView LostCharacters() const override { return lost_; }

 private:
  ErrCode Write(WStringView text);

  WString lost_;
};

WString Tool_FormatPlainText(const CTextLayout& layout);
