#include "tools-app/tools/text_export/output/text_sink.h"

#include "tools-app/tools/pipeline/output_namer.h"

ErrCode CTextSink::Begin(const WString& path, FileDisposition disposition) {
  return disposition == FileDisposition::kCreateNew ? file_.OpenNew(path) : file_.Open(path);
}

ErrCode CTextSink::Finish() {
  RETURN_IF_FAILED(Complete());
  if (Output().GetSize() > 0) return file_.Commit();
  file_.Discard();
  return kWarnNothingWritten;
}
