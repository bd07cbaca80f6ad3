#pragma once

#include "base/io/replacing_file.h"
#include "tools-app/tools/text_export/layout/text_layout.h"
#include "tools-app/tools/text_export/output/export_table.h"

class CCodePageNames;

// Writes one file of exported text. An existing file is replaced only by Finish, and a sink that is
// not finished leaves nothing behind.
class CTextSink {
 public:
  virtual ~CTextSink() = default;

  // With kCreateNew an existing file is kErrFileExists.
  virtual ErrCode Begin(const WString& path, FileDisposition disposition);
  virtual ErrCode WritePage(const CTextLayout& layout) = 0;
  // kWarnNothingWritten, and no file, when it would be empty.
  ErrCode Finish();

  // The characters that the output's code page lacks, each written as "?", each once.
  virtual WStringView LostCharacters() const { return {}; }

  // What the styles of the pages refer to.
  CExportFontTable fonts;
  CExportColorTable colors;

 protected:
  explicit CTextSink(const CCodePageNames& code_pages) : code_pages_(code_pages) {}

  // Writes whatever is still missing in the output.
  virtual ErrCode Complete() { return kOk; }
  CStream& Output() { return file_.Stream(); }

  const CCodePageNames& code_pages_;

 private:
  CReplacingFile file_;
};
