#pragma once

#include "tools-app/tools/text_export/output/rtf_writer.h"

class CWordConnection;

// Has Word turn the RTF into a document. Without Word, or when it fails, the file holds the RTF.
class CDocWriter final : public CRtfWriter {
 public:
  CDocWriter(const CCodePageNames& code_pages, CWordConnection* word)
      : CRtfWriter(code_pages), word_(word) {}

  ErrCode Begin(const WString& path, FileDisposition disposition) override;

 private:
  ErrCode Complete() override;
  ErrCode ConvertWithWord(Bytes* document);

  CWordConnection* word_;
};
