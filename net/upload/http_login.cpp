#include "net/upload/http_login.h"

#include <algorithm>

#include "base/crypto/md5.h"
#include "base/crypto/sha256.h"
#include "base/text/format.h"
#include "base/text/string_util.h"
#include "net/mime/encodings.h"

namespace {

bool IsTokenCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         std::string_view("!#$%&'*+-.^_`|~/").find(c) != std::string_view::npos;
}

class CChallengeReader {
 public:
  explicit CChallengeReader(std::string_view text) : text_(text) {}

  void ReadAll(std::vector<HttpChallenge>* challenges) {
    while (SkipSeparators(), at_ < text_.size()) {
      HttpChallenge challenge{.scheme = std::string(Token())};
      if (challenge.scheme.empty()) {
        ++at_;
        continue;
      }
      ReadParameters(&challenge);
      challenges->push_back(std::move(challenge));
    }
  }

 private:
  void SkipBlanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }
  void SkipSeparators() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t' || text_[at_] == ','))
      ++at_;
  }
  std::string_view Token() {
    const size_t start = at_;
    while (at_ < text_.size() && IsTokenCharacter(text_[at_])) ++at_;
    return text_.substr(start, at_ - start);
  }
  bool At(char c) const { return at_ < text_.size() && text_[at_] == c; }

  // Parameters follow one another after commas (or, as some servers write them, blanks); a
  // token that no "=" follows begins the next challenge.
  void ReadParameters(HttpChallenge* challenge) {
    for (;;) {
      const size_t start = at_;
      SkipSeparators();
      const std::string_view name = Token();
      SkipBlanks();
      if (name.empty() || !At('=')) {
        at_ = start;
        return;
      }
      size_t equals_end = at_;
      while (equals_end < text_.size() && text_[equals_end] == '=') ++equals_end;
      size_t next = equals_end;
      while (next < text_.size() && (text_[next] == ' ' || text_[next] == '\t')) ++next;
      const bool token68 = equals_end - at_ > 1 || next == text_.size() || text_[next] == ',';
      if (token68 && challenge->parameters.empty() && challenge->token68.empty()) {
        challenge->token68 = std::string(text_.substr(start, equals_end - start));
        challenge->token68 = std::string(Str_Trim(challenge->token68));
        at_ = equals_end;
        return;
      }
      at_ = next;
      challenge->parameters.emplace_back(Str_ToLower(name), Value());
    }
  }

  std::string Value() {
    if (!At('"')) return std::string(Token());
    std::string value;
    for (++at_; at_ < text_.size() && text_[at_] != '"'; ++at_) {
      if (text_[at_] == '\\' && at_ + 1 < text_.size()) ++at_;
      value += text_[at_];
    }
    if (At('"')) ++at_;
    return value;
  }

  std::string_view text_;
  size_t at_ = 0;
};

enum class Algorithm { kUnknown, kMd5, kSha256 };

struct DigestKind {
  Algorithm algorithm = Algorithm::kUnknown;
  bool session = false;
};

DigestKind KindOf(const HttpChallenge& challenge) {
  std::string name = challenge.Parameter("algorithm");
  DigestKind kind;
  if (name.empty()) name = "MD5";
  if (name.size() > 5 &&
      Str_EqualsNoCase(std::string_view(name).substr(name.size() - 5), "-sess")) {
    kind.session = true;
    name.resize(name.size() - 5);
  }
  if (Str_EqualsNoCase(name, "MD5")) kind.algorithm = Algorithm::kMd5;
  if (Str_EqualsNoCase(name, "SHA-256")) kind.algorithm = Algorithm::kSha256;
  return kind;
}

// The qop values that the challenge offers, of which only "auth" is answered; a challenge
// without qop is answered as RFC 2069 asks.
bool OffersQop(const HttpChallenge& challenge, bool* with_qop) {
  const std::string offered = challenge.Parameter("qop");
  *with_qop = !offered.empty();
  if (offered.empty()) return true;
  for (size_t start = 0; start <= offered.size();) {
    const size_t end = std::min(offered.find(',', start), offered.size());
    if (Str_EqualsNoCase(Str_Trim(std::string_view(offered).substr(start, end - start)), "auth"))
      return true;
    start = end + 1;
  }
  return false;
}

// A session variant hashes the client's nonce into the secret, and only a qop carries that nonce
// to the server: without one, no answer could be checked.
bool CanAnswerDigest(const HttpChallenge& challenge) {
  bool with_qop = false;
  const DigestKind kind = KindOf(challenge);
  return kind.algorithm != Algorithm::kUnknown && !challenge.Parameter("nonce").empty() &&
         OffersQop(challenge, &with_qop) && (with_qop || !kind.session);
}

std::string Hash(Algorithm algorithm, std::string_view text) {
  const std::string hex = algorithm == Algorithm::kSha256 ? Str_ToHex(CSha256::Of(AsBytes(text)))
                                                          : Str_ToHex(CMd5::Of(AsBytes(text)));
  return Str_ToLower(hex);
}

}  // namespace

std::string HttpChallenge::Parameter(std::string_view name) const {
  const auto found =
      std::ranges::find_if(parameters, [&](const auto& item) { return item.first == name; });
  return found == parameters.end() ? std::string() : found->second;
}

std::vector<HttpChallenge> Http_ReadChallenges(const std::vector<std::string>& values) {
  std::vector<HttpChallenge> challenges;
  for (const std::string& value : values) CChallengeReader(value).ReadAll(&challenges);
  return challenges;
}

std::string Http_SchemeNames(const std::vector<HttpChallenge>& challenges) {
  std::vector<std::string> names;
  std::string list;
  for (const HttpChallenge& challenge : challenges) {
    if (std::ranges::any_of(names, [&](const std::string& name) {
          return Str_EqualsNoCase(name, challenge.scheme);
        }))
      continue;
    names.push_back(challenge.scheme);
    list += (list.empty() ? "" : ", ") + challenge.scheme;
  }
  return list;
}

// Of several Digest challenges, SHA-256 goes before MD5 and the first before the later.
CHttpLogin::Scheme CHttpLogin::Choose(const std::vector<HttpChallenge>& challenges,
                                      HttpChallenge* chosen) {
  const HttpChallenge* best = nullptr;
  Scheme scheme = Scheme::kNone;
  for (const HttpChallenge& challenge : challenges) {
    if (Str_EqualsNoCase(challenge.scheme, "Digest") && CanAnswerDigest(challenge)) {
      const bool stronger = !best || scheme != Scheme::kDigest ||
                            (KindOf(challenge).algorithm == Algorithm::kSha256 &&
                             KindOf(*best).algorithm != Algorithm::kSha256);
      if (stronger) best = &challenge;
      scheme = Scheme::kDigest;
    } else if (Str_EqualsNoCase(challenge.scheme, "Basic") && scheme == Scheme::kNone) {
      best = &challenge;
      scheme = Scheme::kBasic;
    }
  }
  if (best) *chosen = *best;
  return scheme;
}

void CHttpLogin::Answer(Scheme scheme, const HttpChallenge& challenge, std::string user,
                        std::string password, std::string client_nonce) {
  // A new nonce starts its count again.
  if (challenge_.Parameter("nonce") != challenge.Parameter("nonce")) nonce_count_ = 0;
  scheme_ = scheme;
  challenge_ = challenge;
  user_ = std::move(user);
  password_ = std::move(password);
  client_nonce_ = std::move(client_nonce);
}

std::string CHttpLogin::Line(std::string_view header, std::string_view method,
                             std::string_view target) {
  if (scheme_ == Scheme::kNone) return {};
  std::string line = std::string(header) + ": ";
  if (scheme_ == Scheme::kBasic) {
    line += "Basic ";
    Net_Base64Encode(AsBytes(user_ + ":" + password_), &line);
  } else {
    line += DigestValue(method, target);
  }
  return line + "\r\n";
}

std::string CHttpLogin::DigestValue(std::string_view method, std::string_view target) {
  const DigestKind kind = KindOf(challenge_);
  bool with_qop = false;
  OffersQop(challenge_, &with_qop);
  const std::string realm = challenge_.Parameter("realm");
  const std::string nonce = challenge_.Parameter("nonce");
  const std::string count = Str_FormatA("%08x", ++nonce_count_);
  const auto hash = [&](std::string_view text) { return Hash(kind.algorithm, text); };

  std::string secret = hash(user_ + ":" + realm + ":" + password_);
  if (kind.session) secret = hash(secret + ":" + nonce + ":" + client_nonce_);
  const std::string request = hash(std::string(method) + ":" + std::string(target));
  const std::string response =
      with_qop ? hash(secret + ":" + nonce + ":" + count + ":" + client_nonce_ + ":auth:" + request)
               : hash(secret + ":" + nonce + ":" + request);

  const bool hashed_user = Str_EqualsNoCase(challenge_.Parameter("userhash"), "true");
  std::string value =
      "Digest username=" + Net_Quote(hashed_user ? hash(user_ + ":" + realm) : user_);
  value += ", realm=" + Net_Quote(realm) + ", uri=" + Net_Quote(target);
  if (!challenge_.Parameter("algorithm").empty())
    value += ", algorithm=" + challenge_.Parameter("algorithm");
  value += ", nonce=" + Net_Quote(nonce);
  if (with_qop) value += ", qop=auth, nc=" + count + ", cnonce=" + Net_Quote(client_nonce_);
  value += ", response=" + Net_Quote(response);
  if (const std::string opaque = challenge_.Parameter("opaque"); !opaque.empty())
    value += ", opaque=" + Net_Quote(opaque);
  if (hashed_user) value += ", userhash=true";
  return value;
}
