#include "net/upload/ftp_uploader.h"

ErrCode CFtpUploader::Transfer(HINTERNET connection, std::span<COutgoingFile> contents) {
  RETURN_IF_FAILED(EnterFolder(connection));
  for (size_t i = 0; i < files_.size(); ++i) {
    const ErrCode put = PutFile(connection, files_[i].remote_name, contents[i]);
    if (Err_Failed(put)) {
      const ServerReply reply = LastServerReply();
      report_.file_failed = true;
      if (reply.IsRefusal()) report_.server_reply = reply.ToText();
      return put;
    }
    ++report_.files_taken;
  }
  return kOk;
}

ErrCode CFtpUploader::EnterFolder(HINTERNET connection) const {
  const wchar_t* folder = target_.path.c_str();
  const bool entered =
      target_.path.empty() || FtpSetCurrentDirectoryW(connection, folder) ||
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
