#include "net/upload/ftp_uploader.h"

#include "net/server_reply.h"

namespace {

// The server judges a file after its last byte, and WinInet reads that reply while it closes the
// file, without always reporting a refusal.
bool LastReplyIsRefusal() {
  constexpr DWORD kMaxReplySize = 16 * 1024;
  std::string text(kMaxReplySize, '\0');
  DWORD error = 0;
  DWORD length = kMaxReplySize;
  if (!InternetGetLastResponseInfoA(&error, text.data(), &length)) return false;
  text.resize(length);
  text += '\n';
  ServerReply last;
  while (auto reply = Net_TakeReply(&text)) last = std::move(*reply);
  return last.IsRefusal();
}

}  // namespace

ErrCode CFtpUploader::Transfer(HINTERNET connection, std::span<COutgoingFile> contents) {
  RETURN_IF_FAILED(EnterFolder(connection));
  for (size_t i = 0; i < files_.size(); ++i) {
    RETURN_IF_FAILED(PutFile(connection, files_[i].remote_name, contents[i]));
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
  return LastReplyIsRefusal() ? kErrNetRefused : kOk;
}
