#pragma once

#include "net/progress_scale.h"
#include "net/upload/http_connection.h"
#include "net/upload/http_login.h"
#include "net/upload/inet_session.h"

struct CFormField {
  std::string name;
  std::string value;  // ANSI
};

// Posts the files as an HTML form does: one request with a multipart/form-data body. An empty
// request goes first, so that a demand for credentials does not cost a whole upload.
//
// A login goes once the server asks for it, to the first request or to the form, by Digest where
// the server offers it and otherwise by Basic: in UTF-8 to a challenge that asks for UTF-8, and
// otherwise in the ANSI code page; one beyond it stops the upload before it is sent. A proxy's
// login goes the same way once the proxy asks for it, for the tunnel too. Through a proxy, nothing
// for a secure server goes until the proxy has opened the tunnel.
//
// Only a 2xx answer delivers the form. A 307 or 308 that moves it on the same server, by the same
// scheme, has it posted there once more; any other answer fails the file.
class CHttpUploader final : public CInetSession {
 public:
  using CInetSession::CInetSession;

  // A second value for a name replaces the first.
  ErrCode SetRequestHeader(std::string_view name, WStringView value) override;
  ErrCode SetFormField(std::string_view name, WStringView value) override;
  ErrCode SetProgress(ProgressCallback callback) override;

 private:
  // A text of the body, and the file whose bytes follow it.
  struct Part {
    std::string text;
    COutgoingFile* content = nullptr;
  };
  // What a request that was answered asks next.
  enum class Next { kDone, kAgain };

  void Enqueue(CUploadFile file) override;
  ErrCode Deliver(std::span<COutgoingFile> contents, uint32_t flags) override;

  std::vector<Part> MakeParts(const std::string& boundary, std::span<COutgoingFile> contents) const;
  std::string MakeHead(const std::string& object, uint64_t body_length);
  std::optional<std::string> ObjectOnThisServer(const std::string& object,
                                                const WString& location) const;
  ErrCode ChooseRoute();
  // From now on, what fails is the server's part, not the proxy's.
  void NameServer();
  ErrCode Connect();
  // Sends the request, reopening a kept connection that the server has closed, and reads the
  // answer.
  ErrCode Exchange(const std::string& head, std::span<const Part> parts, uint64_t body_length,
                   HttpAnswer* answer);
  ErrCode PostBody(std::span<const Part> parts, uint64_t body_length);
  // Gives the login that a 401 or 407 asks for, once; else fails naming the schemes offered.
  ErrCode AnswerChallenge(const HttpAnswer& answer, Next* next, bool tunnel = false);
  std::string Quoted(std::string_view reply) const;
  ErrCode Refuse(const HttpAnswer& answer, ErrCode code);

  HttpRoute route_;
  bool proxy_passed_ = false;
  // Whether the connection has carried no request yet.
  bool fresh_connection_ = false;
  std::unique_ptr<CHttpConnection> connection_;
  std::string content_type_;
  // The logins, once the server or the proxy asked for one.
  CHttpLogin server_login_;
  CHttpLogin proxy_login_;
  int stale_nonces_ = 0;
  std::vector<CFormField> request_headers_;
  std::vector<CFormField> form_fields_;
  CProgressScale progress_;
};
