#pragma once

#include "tools-app/tools/text_export/output/rtf_text.h"
#include "tools-app/tools/text_export/output/text_sink.h"

// A section for each block. The pages wait in a temporary file until the fonts and colours, which
// come first, are all known.
class CRtfWriter : public CTextSink {
 public:
  explicit CRtfWriter(const CCodePageNames& code_pages) : CTextSink(code_pages), rtf_(code_pages) {}

  ErrCode Begin(const WString& path, FileDisposition disposition) override;
  ErrCode WritePage(const CTextLayout& layout) override;

 protected:
  ErrCode Complete() override { return WriteDocument(Output()); }
  ErrCode WriteDocument(CStream& output);

 private:
  // Returns the top margin.
  double WritePageSetup(const CTextLayout& layout);
  void WriteIfChanged(std::string_view word, double points, int32_t* last);
  void WriteBlocks(std::span<const CTextBlock> blocks, double y);

  CRtfText rtf_;
  CFileStream body_;
  // As last written, in twips.
  int32_t width_ = 0;
  int32_t height_ = 0;
  std::array<int32_t, 4> margins_{};
};
