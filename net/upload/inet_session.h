#pragma once

#include <optional>

#include "base/progress.h"
#include "base/win/scoped_handle.h"
#include "net/outgoing_file.h"
#include "net/server_reply.h"
#include "net/wrl_errors.h"
#include "net/wrl_types.h"

// Needs the Windows types.
#include <wininet.h>

using CScopedInternetHandle = CScopedResource<HINTERNET, InternetCloseHandle>;

// Where an upload goes, and by which way.
struct UploadTarget {
  WrlServerKind kind = WrlServerKind::kHttp;
  WString host;
  uint16_t port = 0;
  WString user;
  WString password;
  WString path;   // empty, or with its leading "/"
  WString query;  // empty, or with its leading "?"
  WrlAccessType access = WrlAccessType::kSystem;
  WrlProxySettings proxy;
};

struct CUploadFile {
  std::string field_name;
  WString local_path;
  WString remote_name;
};

// The base of the uploaders: the queue of files and, by default, the WinInet connection.
class CInetSession {
 public:
  explicit CInetSession(UploadTarget target) : target_(std::move(target)) {}
  virtual ~CInetSession() = default;

  const UploadTarget& Target() const { return target_; }

  virtual ErrCode SetRequestHeader(std::string_view /*name*/, WStringView /*value*/) {
    return kErrNetNotSupported;
  }
  virtual ErrCode SetFormField(std::string_view /*name*/, WStringView /*value*/) {
    return kErrNetNotSupported;
  }
  virtual ErrCode SetProgress(ProgressCallback) { return kErrNetNotSupported; }
  void SetTimeout(uint32_t milliseconds) { timeout_ms_ = milliseconds; }
  // An empty remote name stands for the file's own.
  ErrCode AddFile(std::string_view field_name, WStringView local_path, WStringView remote_name);

  ErrCode SetRequestHeaderA(std::string_view name, std::string_view value);
  ErrCode SetFormFieldA(std::string_view name, std::string_view value);
  ErrCode AddFileA(std::string_view field_name, std::string_view local_path,
                   std::string_view remote_name);

  // Opens every queued file before it connects.
  ErrCode Commit(uint32_t flags);
  const WrlTransferReport& Report() const { return report_; }

 protected:
  static constexpr size_t kBlockSize = 64 * 1024;

  static ErrCode WriteAll(HINTERNET file, ByteSpan data);

  virtual void Enqueue(CUploadFile file) { files_.push_back(std::move(file)); }
  // Runs once the files are open, before the connection is made.
  virtual ErrCode Prepare() { return ChooseLogin(/*utf8_server=*/false); }
  // Connects and sends `contents`, the open files of `files_`: by default through WinInet and
  // Transfer.
  virtual ErrCode Deliver(std::span<COutgoingFile> contents, uint32_t flags);
  virtual ErrCode Transfer(HINTERNET /*connection*/, std::span<COutgoingFile> /*contents*/) {
    return kErrNetNotSupported;
  }

  // The server's last reply, as the internet functions kept it.
  static ServerReply LastServerReply();
  // The internet functions send a text in the ANSI code page. This is the text whose bytes they
  // send are those of `text` in that code page or, for a server that takes UTF-8, in UTF-8; none
  // when the bytes would not survive the way.
  static std::optional<WString> ServerForm(const WString& text, bool utf8_server);
  // Sets the login that goes, or tells in the report which part cannot go as it was typed.
  ErrCode ChooseLogin(bool utf8_server);
  void SetTimeouts(HINTERNET handle) const;

  const UploadTarget target_;
  uint32_t timeout_ms_ = kWrlDefaultTimeoutMs;
  // As the internet functions are to get them.
  WString login_user_;
  WString login_password_;
  std::vector<CUploadFile> files_;
  WrlTransferReport report_;

 private:
  CScopedInternetHandle Open() const;
  CScopedInternetHandle Connect(HINTERNET internet, uint32_t flags) const;
};
