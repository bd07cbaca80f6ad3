#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One challenge of a WWW-Authenticate or Proxy-Authenticate value (RFC 9110, 11.6.1): a scheme
// with either "name=value" parameters, whose names are kept in small letters, or one token68.
struct HttpChallenge {
  std::string scheme;
  std::vector<std::pair<std::string, std::string>> parameters;
  std::string token68;

  // The value of the parameter of that name, or empty.
  std::string Parameter(std::string_view name) const;
};

// Reads every challenge of the header values in their order; what cannot be read is passed over.
std::vector<HttpChallenge> Http_ReadChallenges(const std::vector<std::string>& values);
// The schemes of the challenges once each, as "Digest, Basic".
std::string Http_SchemeNames(const std::vector<HttpChallenge>& challenges);

// The login that answers a challenge, and the Authorization or Proxy-Authorization line of each
// request that it goes with. Digest (RFC 7616) with MD5 or SHA-256, alone or with "-sess", and
// with qop=auth or without qop, is chosen over Basic (RFC 7617), which sends the password as it
// is, whenever the server offers both.
class CHttpLogin {
 public:
  enum class Scheme { kNone, kBasic, kDigest };

  // The best challenge of those offered that this login can answer, or kNone.
  static Scheme Choose(const std::vector<HttpChallenge>& challenges, HttpChallenge* chosen);

  // Takes the challenge with the login, whose user and password are the bytes to send, in
  // UTF-8 where the challenge asks for it. `client_nonce` is a new random text for Digest.
  void Answer(Scheme scheme, const HttpChallenge& challenge, std::string user, std::string password,
              std::string client_nonce);
  bool IsGiven() const { return scheme_ != Scheme::kNone; }
  Scheme scheme() const { return scheme_; }

  // The header line, with its line break, for a request of `method` to `target`; empty before a
  // challenge was answered. Each Digest line counts one more use of the server's nonce.
  std::string Line(std::string_view header, std::string_view method, std::string_view target);

 private:
  std::string DigestValue(std::string_view method, std::string_view target);

  Scheme scheme_ = Scheme::kNone;
  HttpChallenge challenge_;
  std::string user_;
  std::string password_;
  std::string client_nonce_;
  uint32_t nonce_count_ = 0;
};
