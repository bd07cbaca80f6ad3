#pragma once

#include "net/upload/inet_session.h"

// Stores the files in the folder that the URL names, creating it when it is missing. Stops at
// the first file that fails.
class CFtpUploader final : public CInetSession {
 public:
  using CInetSession::CInetSession;

 private:
  ErrCode Transfer(HINTERNET connection, std::span<COutgoingFile> contents) override;
  ErrCode EnterFolder(HINTERNET connection) const;
  static ErrCode PutFile(HINTERNET connection, const WString& name, COutgoingFile& content);
};
