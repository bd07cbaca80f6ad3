#include "net/upload/ftp_uploader.h"

#include <set>

#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "net/upload/ftp_features.h"

namespace {

constexpr int kTransferComplete = 226;
constexpr int kFileActionDone = 250;

}  // namespace

ErrCode CFtpUploader::Transfer(HINTERNET connection, std::span<COutgoingFile> contents) {
  report_.step = WrlUploadStep::kFolder;
  if (const ErrCode entered = EnterFolder(connection); Err_Failed(entered)) {
    const ServerReply reply = LastServerReply();
    report_.folder = target_.path;
    if (!reply.IsRefusal()) return entered;
    report_.server_reply = reply.ToText();
    return kErrNetRefused;
  }
  for (size_t i = 0; i < files_.size(); ++i) {
    const ErrCode put = PutFile(connection, names_[i], contents[i]);
    if (Err_Failed(put)) {
      const ServerReply reply = LastServerReply();
      report_.file_failed = true;
      report_.failed_file = i;
      if (!reply.IsRefusal()) return put;
      // The server's own words say more than the internet functions' "extended information".
      report_.server_reply = reply.ToText();
      return kErrNetRefused;
    }
    ++report_.files_taken;
  }
  return kOk;
}

// A name goes in UTF-8 to a server that takes it, else in the code page. Names that differ only in
// case count as one, since many servers store them so.
ErrCode CFtpUploader::Prepare() {
  names_.clear();
  // A server that cannot be reached is named as such, before any name is judged.
  bool utf8 = false;
  report_.step = WrlUploadStep::kConnection;
  RETURN_IF_FAILED(
      Net_FtpServerTakesUtf8(Str_WideToAnsi(target_.host), target_.port, timeout_ms_, &utf8));
  report_.step = WrlUploadStep::kNone;
  RETURN_IF_FAILED(ChooseLogin(utf8));
  const std::optional<WString> folder = ServerForm(target_.path, utf8);
  if (!folder) return kErrNetFolderNotSendable;
  folder_ = *folder;
  std::set<WString> taken;
  for (size_t i = 0; i < files_.size(); ++i) {
    const std::optional<WString> passed = ServerForm(files_[i].remote_name, utf8);
    ErrCode fault = kOk;
    if (!passed) {
      fault = kErrNetNameNotSendable;
    } else if (!taken.insert(Str_ToLower(WStringView(files_[i].remote_name))).second) {
      fault = kErrNetNameTaken;
    }
    if (Err_Failed(fault)) {
      report_.file_failed = true;
      report_.failed_file = i;
      return fault;
    }
    names_.push_back(*passed);
  }
  return kOk;
}

// Each missing folder of the path is made, where the server allows it.
ErrCode CFtpUploader::EnterFolder(HINTERNET connection) const {
  if (folder_.empty() || FtpSetCurrentDirectoryW(connection, folder_.c_str())) return kOk;
  for (size_t end = folder_.find('/', 1);; end = folder_.find('/', end + 1)) {
    const WString part = folder_.substr(0, end);
    if (!part.empty() && part != L"/" && !FtpSetCurrentDirectoryW(connection, part.c_str()) &&
        !FtpCreateDirectoryW(connection, part.c_str())) {
      return Err_LastSystemError();
    }
    if (end == folder_.npos) break;
  }
  return FtpSetCurrentDirectoryW(connection, folder_.c_str()) ? kOk : Err_LastSystemError();
}

// The server confirms a file with 226, or 250, once it has its last byte. A transfer that broke
// off after its first byte may leave a part of the file there.
ErrCode CFtpUploader::PutFile(HINTERNET connection, const WString& name, COutgoingFile& content) {
  report_.step = WrlUploadStep::kFile;
  CScopedInternetHandle file(
      FtpOpenFileW(connection, name.c_str(), GENERIC_WRITE, FTP_TRANSFER_TYPE_BINARY, 0));
  if (!file) return Err_LastSystemError();
  const ErrCode sent =
      content.ForEachBlock(kBlockSize, [&](ByteSpan block) { return WriteAll(file.Get(), block); });
  report_.part_left = true;
  RETURN_IF_FAILED(sent);
  report_.step = WrlUploadStep::kAnswer;
  if (!InternetCloseHandle(file.Detach())) return Err_LastSystemError();
  // WinINet reads the reply while it closes the file, without always reporting a refusal or the
  // lack of a reply.
  const ServerReply reply = LastServerReply();
  if (reply.IsRefusal()) return kErrNetRefused;
  if (reply.code != kTransferComplete && reply.code != kFileActionDone)
    return kErrNetUnknownResponse;
  report_.part_left = false;
  return kOk;
}
