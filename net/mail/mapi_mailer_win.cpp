#include "net/mail/mapi_mailer.h"

#include "base/io/file_system.h"
#include "base/text/unicode.h"
#include "net/mail/mapi_session.h"

namespace {

constexpr ULONG kNoPositionInText = 0xFFFFFFFF;

struct AnsiAttachment {
  std::string path;
  std::string name;
};

// Simple MAPI takes ANSI paths only; a file's short name often serves where its own does not.
// Empty when the file is missing or has no such path.
std::string FindAnsiPath(const WString& path) {
  if (!File_Exists(path)) return {};
  const WString full_path = File_GetFullPath(path);
  WString short_path(MAX_PATH, L'\0');
  const DWORD length = GetShortPathNameW(full_path.c_str(), short_path.data(), MAX_PATH);
  short_path.resize(length < MAX_PATH ? length : 0);
  for (const WString& candidate : {full_path, short_path}) {
    std::string ansi = Str_WideToAnsi(candidate);
    if (Str_AnsiToWide(ansi) == candidate) return ansi;
  }
  return {};
}

MapiRecipDesc Describe(MapiRecipient& recipient) {
  return {.ulRecipClass = static_cast<ULONG>(recipient.kind),
          .lpszName = recipient.name.data(),
          .lpszAddress = recipient.address.data()};
}

MapiFileDesc Describe(AnsiAttachment& attachment) {
  return {.nPosition = kNoPositionInText,
          .lpszPathName = attachment.path.data(),
          .lpszFileName = attachment.name.data()};
}

// The descriptions point into `items`.
template <typename Item>
auto DescribeAll(std::vector<Item>& items) {
  std::vector<decltype(Describe(items.front()))> descriptions;
  for (Item& item : items) descriptions.push_back(Describe(item));
  return descriptions;
}

}  // namespace

ErrCode CMapiMailer::Send(uint32_t flags) {
  std::vector<AnsiAttachment> files;
  for (const CMailAttachment& attachment : attachments_) {
    files.push_back({FindAnsiPath(attachment.path), Str_WideToAnsi(attachment.display_name)});
    if (files.back().path.empty()) return kErrNetMapiAttachmentNotFound;
  }

  CMapiSession session;
  RETURN_IF_FAILED(session.Logon());
  std::vector<MapiRecipient> resolved;
  for (const CMailAddress& address : recipients_) {
    if (auto recipient = session.Resolve(address)) resolved.push_back(std::move(*recipient));
  }
  const bool with_dialog = flags & kWrlSendWithDialog;
  if (resolved.empty() && !with_dialog) return kErrNetNoRecipient;

  std::optional<MapiRecipient> author = session.Resolve(author_);
  MapiRecipDesc originator = author ? Describe(*author) : MapiRecipDesc{};
  std::vector<MapiRecipDesc> recipient_records = DescribeAll(resolved);
  std::vector<MapiFileDesc> file_records = DescribeAll(files);
  std::string subject = Str_WideToAnsi(subject_);
  std::string body = Str_WideToAnsi(body_);
  MapiMessage message = {.lpszSubject = subject.data(),
                         .lpszNoteText = body.data(),
                         .flFlags = MAPI_UNREAD,
                         .lpOriginator = author ? &originator : nullptr,
                         .nRecipCount = static_cast<ULONG>(resolved.size()),
                         .lpRecips = resolved.empty() ? nullptr : recipient_records.data(),
                         .nFileCount = static_cast<ULONG>(files.size()),
                         .lpFiles = files.empty() ? nullptr : file_records.data()};
  RETURN_IF_FAILED(session.SendMail(&message, with_dialog));
  return resolved.size() < recipients_.size() ? kWarnNetInvalidRecipients : kOk;
}
