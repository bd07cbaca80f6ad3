#pragma once

#include "net/upload/inet_session.h"

class CFtpControl;

// Stores the files in the folder that the URL names, creating it when it is missing. Stops at
// the first file that fails. Every name must arrive as it is, and each file under a name of its
// own: a name that cannot stops the upload before any file goes.
//
// Names, the folder and the login go in UTF-8 to a server that lists UTF8 among its features,
// and in the code page to any other. A server may list its features only to a user that logged
// in, so it is asked before the login and, unless it named UTF8 then, after it.
class CFtpUploader final : public CInetSession {
 public:
  using CInetSession::CInetSession;

 private:
  ErrCode Deliver(std::span<COutgoingFile> contents, uint32_t flags) override;

  ErrCode AskFeatures(CFtpControl& control, bool* utf8);
  ErrCode LogIn(CFtpControl& control, bool utf8);
  ErrCode ChooseNames(bool utf8);
  ErrCode EnterFolder(CFtpControl& control);
  ErrCode PutFile(CFtpControl& control, bool passive, size_t index, COutgoingFile& content);
  // Keeps a refusal of the step in the report, and passes `code` on.
  ErrCode Note(const CFtpControl& control, ErrCode code);

  // As the server is to get them.
  std::string folder_;
  std::vector<std::string> names_;
};
