#include "tools-app/tools/text_export/output/doc_writer.h"

#include "base/scope_exit.h"
#include "base/win/private_temp_folder.h"
#include "tools-app/tools/text_export/output/word_connection.h"

ErrCode CDocWriter::Begin(const WString& path, FileDisposition disposition) {
  // A document that is open in Word is refused before any page is converted.
  if (disposition != FileDisposition::kCreateNew && File_Exists(path)) {
    RETURN_IF_FAILED(
        CFileStream().Open(path, FileDisposition::kOpenExisting, StreamAccess::kReadWrite));
  }
  return CRtfWriter::Begin(path, disposition);
}

ErrCode CDocWriter::Complete() {
  Bytes document;
  if (!word_->IsAvailable() || Err_Failed(ConvertWithWord(&document)) || document.empty()) {
    return CRtfWriter::Complete();
  }
  return Output().Write(document).Code();
}

// Word works on temporary files only, so whatever it does, an existing output stays whole.
ErrCode CDocWriter::ConvertWithWord(Bytes* document) {
  CFileStream rtf;
  RETURN_IF_FAILED(rtf.OpenUnique(W("rtf"), CPrivateTempFolder::Path(), FileKeeping::kKept));
  const WString rtf_path = rtf.GetName();
  const WString document_path = rtf_path + W(".doc");
  const CScopeExit remove([&] {
    rtf.Close();
    File_Delete(rtf_path);
    File_Delete(document_path);
  });
  RETURN_IF_FAILED(WriteDocument(rtf));
  RETURN_IF_FAILED(rtf.Close());
  RETURN_IF_FAILED(word_->Convert(rtf_path, document_path));
  return File_ReadAll(document_path, document);
}
