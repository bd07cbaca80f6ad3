#include "net/upload/ftp_uploader.h"

#include <set>

#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "net/hidden_login.h"
#include "net/upload/ftp_control.h"

namespace {

constexpr int kFeatures = 211;
constexpr int kLoggedIn = 230;
constexpr int kNoLoginNeeded = 202;
constexpr int kPasswordWanted = 331;
constexpr int kFileStatusOkay = 150;
constexpr int kTransferStarting = 125;
constexpr int kTransferComplete = 226;
constexpr int kFileActionDone = 250;
constexpr int kPathCreated = 257;

bool Succeeded(const ServerReply& reply) { return reply.code >= 200 && reply.code < 300; }

ErrCode FromReply(const ServerReply& reply) {
  return reply.IsRefusal() ? kErrNetRefused : kErrNetUnknownResponse;
}

// The bytes of `text` as the server is to get them: UTF-8, or the code page when that holds the
// text as it is.
std::optional<std::string> WireForm(const WString& text, bool utf8) {
  if (utf8) return Str_ToUtf8(text);
  std::string wire = Str_WideToAnsi(text);
  if (Str_AnsiToWide(wire) != text) return std::nullopt;
  return wire;
}

}  // namespace

ErrCode CFtpUploader::Note(const CFtpControl& control, ErrCode code) {
  if (Err_Failed(code) && control.Reply().IsRefusal())
    report_.server_reply =
        Net_HideLogin(control.Reply().ToText(), Net_LoginForms(target_.user, target_.password));
  return code;
}

ErrCode CFtpUploader::Deliver(std::span<COutgoingFile> contents, uint32_t flags) {
  const bool passive = flags & kWrlCommitPassiveFtp;
  CFtpControl control{std::chrono::milliseconds(timeout_ms_)};
  report_.step = WrlUploadStep::kConnection;
  RETURN_IF_FAILED(Note(control, control.Connect(Str_WideToAnsi(target_.host), target_.port)));
  bool utf8 = false;
  RETURN_IF_FAILED(AskFeatures(control, &utf8));
  report_.step = WrlUploadStep::kLogin;
  RETURN_IF_FAILED(LogIn(control, utf8));
  if (!utf8) RETURN_IF_FAILED(AskFeatures(control, &utf8));
  report_.step = WrlUploadStep::kNone;
  RETURN_IF_FAILED(ChooseNames(utf8));
  // Some servers read names in UTF-8 only once asked to; others take UTF-8 without the command.
  if (utf8) RETURN_IF_FAILED(control.Command("OPTS UTF8 ON"));

  report_.step = WrlUploadStep::kFolder;
  if (const ErrCode entered = EnterFolder(control); Err_Failed(entered)) {
    report_.folder = target_.path;
    return Note(control, entered);
  }
  for (size_t i = 0; i < files_.size(); ++i) {
    RETURN_IF_FAILED(PutFile(control, passive, i, contents[i]));
    ++report_.files_taken;
  }
  // The files are stored; how the server takes the farewell does not matter.
  static_cast<void>(control.Command("QUIT"));
  return kOk;
}

// A server that does not know FEAT, or answers it only later, takes names in its own code page.
ErrCode CFtpUploader::AskFeatures(CFtpControl& control, bool* utf8) {
  RETURN_IF_FAILED(control.Command("FEAT"));
  *utf8 = control.Reply().code == kFeatures && control.ListsFeature("UTF8");
  return kOk;
}

// Without a user, the login is anonymous, with the password that servers ask of such a user when
// none is set. A refused login keeps the platform's code for it.
ErrCode CFtpUploader::LogIn(CFtpControl& control, bool utf8) {
  const bool anonymous = target_.user.empty();
  const WString user = anonymous ? WString(L"anonymous") : target_.user;
  const WString password =
      anonymous && target_.password.empty() ? WString(L"anonymous@") : target_.password;
  const std::optional<std::string> user_form = WireForm(user, utf8);
  if (!user_form) {
    report_.login_refused = WrlLoginPart::kUser;
    return kErrNetLoginNotSendable;
  }
  const std::optional<std::string> password_form = WireForm(password, utf8);
  if (!password_form) {
    report_.login_refused = WrlLoginPart::kPassword;
    return kErrNetLoginNotSendable;
  }
  constexpr ErrCode kLoginRefused = Err_FromSystem(ERROR_INTERNET_LOGIN_FAILURE);
  RETURN_IF_FAILED(control.Command("USER " + *user_form));
  if (control.Reply().code == kPasswordWanted)
    RETURN_IF_FAILED(control.Command("PASS " + *password_form));
  const int code = control.Reply().code;
  if (code == kLoggedIn || code == kNoLoginNeeded) return kOk;
  return Note(control, control.Reply().IsRefusal() ? kLoginRefused : kErrNetUnknownResponse);
}

// Names that differ only in case count as one, since many servers store them so.
ErrCode CFtpUploader::ChooseNames(bool utf8) {
  names_.clear();
  const std::optional<std::string> folder = WireForm(target_.path, utf8);
  if (!folder) return kErrNetFolderNotSendable;
  folder_ = *folder;
  std::set<WString> taken;
  for (size_t i = 0; i < files_.size(); ++i) {
    const std::optional<std::string> passed = WireForm(files_[i].remote_name, utf8);
    ErrCode fault = kOk;
    if (!passed) {
      fault = kErrNetNameNotSendable;
    } else if (!taken.insert(Str_ToLower(WStringView(files_[i].remote_name))).second) {
      fault = kErrNetNameTaken;
    }
    if (Err_Failed(fault)) {
      report_.file_failed = true;
      report_.failed_file = i;
      return fault;
    }
    names_.push_back(*passed);
  }
  return kOk;
}

// Each missing folder of the path is made, where the server allows it.
ErrCode CFtpUploader::EnterFolder(CFtpControl& control) {
  if (folder_.empty() || folder_ == "/") return kOk;
  RETURN_IF_FAILED(control.Command("CWD " + folder_));
  if (Succeeded(control.Reply())) return kOk;
  for (size_t end = folder_.find('/', 1);; end = folder_.find('/', end + 1)) {
    const std::string part = folder_.substr(0, end);
    if (!part.empty() && part != "/") {
      RETURN_IF_FAILED(control.Command("CWD " + part));
      if (!Succeeded(control.Reply())) {
        RETURN_IF_FAILED(control.Command("MKD " + part));
        if (control.Reply().code != kPathCreated && !Succeeded(control.Reply()))
          return FromReply(control.Reply());
      }
    }
    if (end == std::string::npos) break;
  }
  RETURN_IF_FAILED(control.Command("CWD " + folder_));
  return Succeeded(control.Reply()) ? kOk : FromReply(control.Reply());
}

// The server confirms a file with 226, or 250, once it has its last byte. A transfer that broke
// off after its first byte may leave a part of the file there.
ErrCode CFtpUploader::PutFile(CFtpControl& control, bool passive, size_t index,
                              COutgoingFile& content) {
  report_.step = WrlUploadStep::kFile;
  const auto fail = [&](ErrCode code) {
    report_.file_failed = true;
    report_.failed_file = index;
    return Note(control, code);
  };
  if (const ErrCode typed = control.Command("TYPE I"); Err_Failed(typed)) return fail(typed);
  CTcpSocket data{std::chrono::milliseconds(timeout_ms_)};
  report_.step = WrlUploadStep::kData;
  if (const ErrCode opened = control.OpenData(passive, &data); Err_Failed(opened))
    return fail(opened);
  report_.step = WrlUploadStep::kFile;
  if (const ErrCode stored = control.Command("STOR " + names_[index]); Err_Failed(stored)) {
    return fail(stored);
  }
  const int code = control.Reply().code;
  if (code != kFileStatusOkay && code != kTransferStarting) return fail(FromReply(control.Reply()));
  // In active mode the server has yet to connect to us: nothing of the file has gone.
  report_.step = WrlUploadStep::kData;
  std::string other;
  if (const ErrCode taken = control.AcceptData(passive, &data, &other); Err_Failed(taken)) {
    report_.data_host = Str_AnsiToWide(other);
    return fail(taken);
  }
  report_.step = WrlUploadStep::kFile;
  report_.part_left = true;
  const ErrCode sent = content.ForEachBlock(kBlockSize, [&](ByteSpan block) {
    return data.Send(std::string_view(reinterpret_cast<const char*>(block.data()), block.size()));
  });
  data.Close();
  // A server that broke off the transfer says why on the control connection.
  report_.step = WrlUploadStep::kAnswer;
  const ErrCode answered = control.ReadReply();
  if (Err_Failed(sent)) {
    if (Err_Succeeded(answered) && control.Reply().IsRefusal()) return fail(kErrNetRefused);
    report_.step = WrlUploadStep::kFile;
    return fail(sent);
  }
  if (Err_Failed(answered)) return fail(answered);
  const int final_code = control.Reply().code;
  if (final_code != kTransferComplete && final_code != kFileActionDone) {
    return fail(FromReply(control.Reply()));
  }
  report_.part_left = false;
  return kOk;
}
