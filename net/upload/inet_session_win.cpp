#include "net/upload/inet_session.h"

#include <algorithm>

#include "base/text/format.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "net/mime/encodings.h"

ErrCode CInetSession::AddFile(std::string_view field_name, WStringView local_path,
                              WStringView remote_name) {
  if (remote_name.empty()) remote_name = Path_FileName(local_path);
  if (local_path.empty() || Net_HasControlCharacter(field_name) ||
      Net_HasControlCharacter(remote_name)) {
    return kErrNetInvalidArgument;
  }
  Enqueue({std::string(field_name), WString(local_path), WString(remote_name)});
  return kOk;
}

ErrCode CInetSession::SetRequestHeaderA(std::string_view name, std::string_view value) {
  return SetRequestHeader(name, Str_AnsiToWide(value));
}

ErrCode CInetSession::SetFormFieldA(std::string_view name, std::string_view value) {
  return SetFormField(name, Str_AnsiToWide(value));
}

ErrCode CInetSession::AddFileA(std::string_view field_name, std::string_view local_path,
                               std::string_view remote_name) {
  return AddFile(field_name, Str_AnsiToWide(local_path), Str_AnsiToWide(remote_name));
}

ErrCode CInetSession::Commit(uint32_t flags) {
  report_ = {.host = target_.host, .port = target_.port};
  if (files_.empty()) return kErrNetNoFiles;
  std::vector<COutgoingFile> contents(files_.size());
  for (size_t i = 0; i < files_.size(); ++i) {
    const ErrCode opened = contents[i].Open(files_[i].local_path);
    if (Err_Failed(opened)) {
      report_.file_failed = true;
      report_.failed_file = i;
      return opened;
    }
  }
  return Deliver(contents, flags);
}
