#include "tools-app/settings/command_line/ini_reader.h"

#include "base/io/file_system.h"
#include "base/text/text_decoding.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/app_util.h"

ErrCode CIniReader::Load(WStringView path) {
  Bytes content;
  RETURN_IF_FAILED(App_ReadNamedFile(path, &content));
  // Said once, rather than a line for each of its lines.
  if (Str_IsPdfFile(content)) return kErrAppPdfAsOptions;
  DecodedText decoded = Str_DecodeText(content);
  undecodable_lines_ = std::move(decoded.undecodable_lines);
  encoding_name_ = Str_EncodingName(decoded.encoding);
  guess_ = Str_DescribeGuess(decoded);
  Parse(decoded.text);
  return kOk;
}
