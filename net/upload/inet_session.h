#pragma once

#include <optional>

#include "base/progress.h"
#include "base/win/windows.h"
#include "net/outgoing_file.h"
#include "net/wrl_errors.h"
#include "net/wrl_types.h"

// Needs the Windows types.
#include <wininet.h>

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
  std::string field_name;  // UTF-8
  WString local_path;
  WString remote_name;
};

// The base of the uploaders: the queue of files, the target and the report.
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

  virtual void Enqueue(CUploadFile file) { files_.push_back(std::move(file)); }
  // Connects and sends `contents`, the open files of `files_`.
  virtual ErrCode Deliver(std::span<COutgoingFile> contents, uint32_t flags) = 0;

  const UploadTarget target_;
  uint32_t timeout_ms_ = kWrlDefaultTimeoutMs;
  std::vector<CUploadFile> files_;
  WrlTransferReport report_;
};
