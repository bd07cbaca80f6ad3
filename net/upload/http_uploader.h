#pragma once

#include "net/progress_scale.h"
#include "net/upload/inet_session.h"

struct CFormField {
  std::string name;
  std::string value;  // ANSI
};

// Posts the files as an HTML form does: one request with a multipart/form-data body. An empty
// request goes first, so that a demand for credentials does not cost a whole upload.
//
// A login goes once the server asks for it: in UTF-8 to a Basic challenge that asks for UTF-8, and
// otherwise in the ANSI code page; one beyond it stops the upload before it is sent.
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

  void Enqueue(CUploadFile file) override;
  ErrCode Prepare() override;
  ErrCode Transfer(HINTERNET connection, std::span<COutgoingFile> contents) override;

  std::vector<Part> MakeParts(const std::string& boundary, std::span<COutgoingFile> contents) const;
  std::string MakeHeaders(const std::string& boundary, uint64_t body_length) const;
  CScopedInternetHandle OpenRequest(HINTERNET connection, const WString& object) const;
  std::optional<WString> ObjectOnThisServer(const WString& object, const WString& location) const;
  ErrCode Authenticate(HINTERNET connection, HINTERNET request);
  // Quotes the refusal in the report.
  ErrCode RefuseLogin(HINTERNET request, DWORD status);
  ErrCode GiveServerLogin(HINTERNET connection, HINTERNET request);
  ErrCode PostBody(HINTERNET request, std::span<const Part> parts, uint32_t body_length);

  // The header of a Basic login, once the server asked for one.
  std::string authorization_;
  std::vector<CFormField> request_headers_;
  std::vector<CFormField> form_fields_;
  CProgressScale progress_;
};
