#include "net/mail/mapi_mailer.h"

#include "base/io/file_system.h"
#include "base/text/unicode.h"
#include "net/mail/mapi_session.h"

namespace {

constexpr ULONG kNoPositionInText = 0xFFFFFFFF;

struct Attachment {
  WString path;
  WString name;
};

bool InCodePage(WStringView text) { return Str_AnsiToWide(Str_WideToAnsi(text)) == text; }

// Simple MAPI takes ANSI paths only in the code page; a file's short name often serves where its
// own does not. Empty when the file is missing or has no such path.
WString FindPath(const WString& path, bool unicode) {
  if (!File_Exists(path)) return {};
  const WString full_path = File_GetFullPath(path);
  if (unicode) return full_path;
  WString short_path(MAX_PATH, L'\0');
  const DWORD length = GetShortPathNameW(full_path.c_str(), short_path.data(), MAX_PATH);
  short_path.resize(length < MAX_PATH ? length : 0);
  for (const WString& candidate : {full_path, short_path}) {
    if (!candidate.empty() && InCodePage(candidate)) return candidate;
  }
  return {};
}

// The texts of a message, as one kind of client is to get them.
template <typename Char>
struct Texts {
  using Text = std::basic_string<Char>;

  static Text From(const WString& text) {
    if constexpr (sizeof(Char) == 1) {
      return Str_WideToAnsi(text);
    } else {
      return text;
    }
  }

  Texts(const WString& subject_text, const WString& body_text,
        const std::optional<MapiRecipient>& author, std::span<const MapiRecipient> recipients,
        std::span<const Attachment> files)
      : subject(From(subject_text)), body(From(body_text)) {
    if (author) author_texts = {From(author->name), From(author->address)};
    for (const MapiRecipient& recipient : recipients)
      recipient_texts.push_back({From(recipient.name), From(recipient.address)});
    for (const Attachment& file : files) file_texts.push_back({From(file.path), From(file.name)});
  }

  Text subject;
  Text body;
  std::optional<std::pair<Text, Text>> author_texts;
  std::vector<std::pair<Text, Text>> recipient_texts;
  std::vector<std::pair<Text, Text>> file_texts;
};

// Fills the records of one kind, MapiMessage or MapiMessageW, which point into `texts`.
template <typename Message, typename Recipient, typename File, typename Char>
ErrCode SendAs(const CMapiSession& session, Texts<Char>& texts,
               std::span<const MapiRecipient> recipients,
               const std::optional<MapiRecipient>& author, bool with_dialog) {
  Recipient originator = {};
  if (author) {
    originator = {.ulRecipClass = MAPI_ORIG,
                  .lpszName = texts.author_texts->first.data(),
                  .lpszAddress = texts.author_texts->second.data()};
  }
  std::vector<Recipient> recipient_records;
  for (size_t i = 0; i < recipients.size(); ++i) {
    recipient_records.push_back({.ulRecipClass = static_cast<ULONG>(recipients[i].kind),
                                 .lpszName = texts.recipient_texts[i].first.data(),
                                 .lpszAddress = texts.recipient_texts[i].second.data()});
  }
  std::vector<File> file_records;
  for (auto& [path, name] : texts.file_texts) {
    file_records.push_back(
        {.nPosition = kNoPositionInText, .lpszPathName = path.data(), .lpszFileName = name.data()});
  }
  Message message = {.lpszSubject = texts.subject.data(),
                     .lpszNoteText = texts.body.data(),
                     .flFlags = MAPI_UNREAD,
                     .lpOriginator = author ? &originator : nullptr,
                     .nRecipCount = static_cast<ULONG>(recipient_records.size()),
                     .lpRecips = recipient_records.empty() ? nullptr : recipient_records.data(),
                     .nFileCount = static_cast<ULONG>(file_records.size()),
                     .lpFiles = file_records.empty() ? nullptr : file_records.data()};
  return session.SendMail(&message, with_dialog);
}

}  // namespace

// A client that takes only the code page gets nothing that it would change: the part that it
// cannot take as it is is named in the report.
ErrCode CMapiMailer::Send(uint32_t flags) {
  report_.unsendable = WrlMailPart::kNone;
  for (const CMailAttachment& attachment : attachments_) {
    if (!File_Exists(attachment.path)) return kErrNetMapiAttachmentNotFound;
  }
  CMapiSession session;
  RETURN_IF_FAILED(session.Logon());
  const bool unicode = session.TakesUnicode();

  std::vector<Attachment> files;
  for (const CMailAttachment& attachment : attachments_) {
    files.push_back({FindPath(attachment.path, unicode), attachment.display_name});
    if (files.back().path.empty()) return kErrNetMapiAttachmentNotFound;
  }
  std::vector<MapiRecipient> resolved;
  for (const CMailAddress& address : recipients_) {
    if (auto recipient = session.Resolve(address)) resolved.push_back(std::move(*recipient));
  }
  const bool with_dialog = flags & kWrlSendWithDialog;
  if (resolved.empty() && !with_dialog) return kErrNetNoRecipient;
  const std::optional<MapiRecipient> author = session.Resolve(author_);

  if (!unicode) {
    const auto refuse = [&](WrlMailPart part, size_t index = 0) {
      report_.unsendable = part;
      report_.unsendable_index = index;
      return kErrNetTextNotSendable;
    };
    if (!InCodePage(subject_)) return refuse(WrlMailPart::kSubject);
    if (!InCodePage(body_)) return refuse(WrlMailPart::kBody);
    if (author && !InCodePage(author->name)) return refuse(WrlMailPart::kFrom);
    for (const MapiRecipient& recipient : resolved) {
      if (!InCodePage(recipient.name)) {
        return refuse(recipient.kind == WrlAddressKind::kCc ? WrlMailPart::kCc : WrlMailPart::kTo);
      }
    }
    for (size_t i = 0; i < files.size(); ++i) {
      if (!InCodePage(files[i].name)) return refuse(WrlMailPart::kAttachment, i);
    }
    Texts<char> texts(subject_, body_, author, resolved, files);
    RETURN_IF_FAILED((SendAs<MapiMessage, MapiRecipDesc, MapiFileDesc>(session, texts, resolved,
                                                                       author, with_dialog)));
  } else {
    Texts<wchar_t> texts(subject_, body_, author, resolved, files);
    RETURN_IF_FAILED((SendAs<MapiMessageW, MapiRecipDescW, MapiFileDescW>(session, texts, resolved,
                                                                          author, with_dialog)));
  }
  return resolved.size() < recipients_.size() ? kWarnNetInvalidRecipients : kOk;
}
