#pragma once

#include "net/upload/inet_session.h"

// Stores the files in the folder that the URL names, creating it when it is missing. Stops at
// the first file that fails. Every name must arrive as it is, and each file under a name of its
// own: a name that cannot stops the upload before any file goes.
class CFtpUploader final : public CInetSession {
 public:
  using CInetSession::CInetSession;

 private:
  // Finds the names in the form that the internet functions turn into the bytes that the server
  // is to get. It asks the server on a connection of its own, which some allow only one at a time.
  ErrCode Prepare() override;
  ErrCode Transfer(HINTERNET connection, std::span<COutgoingFile> contents) override;
  ErrCode EnterFolder(HINTERNET connection) const;
  ErrCode PutFile(HINTERNET connection, const WString& name, COutgoingFile& content);

  // In the same form.
  WString folder_;
  std::vector<WString> names_;
};
