#include "net/upload/ftp_uploader.h"

#include <set>

#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "net/upload/ftp_features.h"

ErrCode CFtpUploader::Transfer(HINTERNET connection, std::span<COutgoingFile> contents) {
  RETURN_IF_FAILED(EnterFolder(connection));
  for (size_t i = 0; i < files_.size(); ++i) {
    const ErrCode put = PutFile(connection, names_[i], contents[i]);
    if (Err_Failed(put)) {
      const ServerReply reply = LastServerReply();
      report_.file_failed = true;
      report_.failed_file = i;
      if (reply.IsRefusal()) report_.server_reply = reply.ToText();
      return put;
    }
    ++report_.files_taken;
  }
  return kOk;
}

// A name goes in UTF-8 to a server that takes it, else in the code page. Names that differ only in
// case count as one, since many servers store them so.
ErrCode CFtpUploader::Prepare() {
  names_.clear();
  const bool utf8 = Net_FtpServerTakesUtf8(Str_WideToAnsi(target_.host), target_.port);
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

ErrCode CFtpUploader::EnterFolder(HINTERNET connection) const {
  const wchar_t* folder = folder_.c_str();
  const bool entered =
      folder_.empty() || FtpSetCurrentDirectoryW(connection, folder) ||
      (FtpCreateDirectoryW(connection, folder) && FtpSetCurrentDirectoryW(connection, folder));
  return entered ? kOk : Err_LastSystemError();
}

ErrCode CFtpUploader::PutFile(HINTERNET connection, const WString& name, COutgoingFile& content) {
  CScopedInternetHandle file(
      FtpOpenFileW(connection, name.c_str(), GENERIC_WRITE, FTP_TRANSFER_TYPE_BINARY, 0));
  if (!file) return Err_LastSystemError();
  RETURN_IF_FAILED(content.ForEachBlock(
      kBlockSize, [&](ByteSpan block) { return WriteAll(file.Get(), block); }));
  if (!InternetCloseHandle(file.Detach())) return Err_LastSystemError();
  // The server judges a file after its last byte, and WinInet reads that reply while it closes
  // the file, without always reporting a refusal.
  return LastServerReply().IsRefusal() ? kErrNetRefused : kOk;
}
