#include "net/hidden_login.h"

#include <algorithm>
#include <cctype>
#include <iterator>
#include <type_traits>

#include "base/text/unicode.h"
#include "net/mime/encodings.h"

namespace {

// Shorter forms may well stand in a reply by chance as a part of a word or a number.
constexpr size_t kShortForm = 4;
constexpr std::string_view kHidden = "****";

std::string Base64(std::string_view text) {
  std::string encoded;
  Net_Base64Encode(AsBytes(text), &encoded);
  return encoded;
}

// The password with each byte beyond `kept` written as `mark` and two hexadecimal digits, as an
// address (with "%") or a mail's quoted-printable text (with "=") writes it.
std::string Escaped(std::string_view text, char mark, std::string_view digits, bool (*kept)(char)) {
  std::string escaped;
  for (const char letter : text) {
    const auto byte = static_cast<unsigned char>(letter);
    if (kept(letter)) {
      escaped += letter;
    } else {
      escaped += {mark, digits[byte >> 4], digits[byte & 15]};
    }
  }
  return escaped;
}

bool IsUnreserved(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.' || c == '_' ||
         c == '~';
}

bool IsQuotedPrintableLiteral(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte > ' ' && byte < 0x7F && c != '=';
}

bool IsWordCharacter(std::string_view text, size_t at) {
  return at < text.size() && std::isalnum(static_cast<unsigned char>(text[at]));
}

bool StandsApart(std::string_view text, size_t start, size_t length) {
  return (start == 0 || !IsWordCharacter(text, start - 1)) &&
         !IsWordCharacter(text, start + length);
}

}  // namespace

std::vector<std::string> Net_LoginForms(std::string_view user, std::string_view password) {
  if (password.empty()) return {};
  const std::string plain = std::string(1, '\0') + std::string(user) + '\0' + std::string(password);
  std::vector<std::string> forms = {std::string(password), Base64(password), Base64(plain),
                                    Base64(std::string(user) + ':' + std::string(password))};
  // A server may quote the password as an address or a mail would carry it.
  for (std::string escaped :
       {Escaped(password, '%', "0123456789ABCDEF", IsUnreserved),
        Escaped(password, '%', "0123456789abcdef", IsUnreserved),
        Escaped(password, '=', "0123456789ABCDEF", IsQuotedPrintableLiteral)}) {
    if (escaped != password && std::ranges::find(forms, escaped) == forms.end())
      forms.push_back(std::move(escaped));
  }
  return forms;
}

std::vector<std::string> Net_LoginForms(WStringView user, WStringView password) {
  std::vector<std::string> forms = Net_LoginForms(Str_ToUtf8(user), Str_ToUtf8(password));
  std::ranges::move(Net_LoginForms(Str_WideToAnsi(user), Str_WideToAnsi(password)),
                    std::back_inserter(forms));
  return forms;
}

std::string Net_HideLogin(std::string_view reply, std::span<const std::string> forms) {
  std::vector<std::string> longest_first(forms.begin(), forms.end());
  std::ranges::sort(longest_first, std::ranges::greater(), &std::string::size);
  std::string hidden(reply);
  for (const std::string& form : longest_first) {
    if (form.empty()) continue;
    for (size_t at = hidden.find(form); at != hidden.npos; at = hidden.find(form, at)) {
      if (form.size() < kShortForm && !StandsApart(hidden, at, form.size())) {
        ++at;
        continue;
      }
      hidden.replace(at, form.size(), kHidden);
      at += kHidden.size();
    }
  }
  return Net_Printable(hidden);
}

std::string Net_Printable(std::string_view text) {
  const auto control = [](auto letter) {
    const auto code = static_cast<std::make_unsigned_t<decltype(letter)>>(letter);
    return code < ' ' || (code >= 0x7F && code < 0xA0);
  };
  std::string printable(text);
  // Bytes beyond ASCII are letters of the code page, some of which it reads as controls of their
  // own, which a terminal may act on as it does on an escape.
  if (std::ranges::any_of(printable, [](char letter) { return letter & 0x80; })) {
    WString wide = Str_AnsiToWide(printable);
    std::ranges::replace_if(wide, control, L'?');
    return Str_WideToAnsi(wide);
  }
  std::ranges::replace_if(printable, control, '?');
  return printable;
}
