#include "tools-app/model/text/code_page_names.h"

#include "base/text/unicode.h"
#include "base/win/dispatch.h"

#include <mlang.h>

namespace {

// No import library has these two.
constexpr CLSID kServiceClass = {
    0x275C23E2, 0x3747, 0x11D0, {0x9F, 0xEA, 0x00, 0xAA, 0x00, 0x3F, 0x86, 0x46}};
constexpr IID kServiceInterface = {
    0x275C23E1, 0x3747, 0x11D0, {0x9F, 0xEA, 0x00, 0xAA, 0x00, 0x3F, 0x86, 0x46}};

uint32_t ResolveChoice(int32_t choice) {
  if (choice == kCodePageChoiceUnicode) return kCodePageUtf16;
  if (choice == kCodePageChoiceOem) return GetOEMCP();
  return choice == kCodePageChoiceAnsi ? GetACP() : static_cast<uint32_t>(choice);
}

// Of these code pages a conversion takes no flags.
bool TakesNoFlags(uint32_t code_page) {
  return code_page == 42 || code_page == 50220 || code_page == 50221 || code_page == 50222 ||
         code_page == 50225 || code_page == 50227 || code_page == 50229 || code_page == 65000 ||
         code_page == CP_UTF8 || (code_page >= 57002 && code_page <= 57011);
}

// Characters that the code page lacks are "?"; `lacking` tells whether there were any.
std::string ConvertPiece(WStringView text, uint32_t code_page, bool* lacking) {
  const bool is_utf = code_page == CP_UTF8 || code_page == 65000;
  const DWORD flags = TakesNoFlags(code_page) ? 0 : WC_NO_BEST_FIT_CHARS;
  BOOL used_default = FALSE;
  const auto convert = [&](char* buffer, int size) {
    return WideCharToMultiByte(code_page, flags, text.data(), static_cast<int>(text.size()), buffer,
                               size, is_utf ? nullptr : "?", is_utf ? nullptr : &used_default);
  };
  const int needed = convert(nullptr, 0);
  std::string narrow(static_cast<size_t>(std::max(needed, 0)), '\0');
  if (needed > 0) convert(narrow.data(), needed);
  *lacking = *lacking || used_default;
  return narrow;
}

// A character beyond U+FFFF that the code page lacks is one "?", where the system gives one for
// each half of its surrogate pair.
std::string ToCodePage(WStringView text, uint32_t code_page, bool* lacking) {
  *lacking = false;
  std::string narrow;
  size_t start = 0;
  for (size_t i = 0; i + 1 < text.size(); ++i) {
    if (!Str_IsHighSurrogate(text[i]) || !Str_IsLowSurrogate(text[i + 1])) continue;
    if (i > start) narrow += ConvertPiece(text.substr(start, i - start), code_page, lacking);
    bool lacks = false;
    const std::string pair = ConvertPiece(text.substr(i, 2), code_page, &lacks);
    narrow += lacks ? std::string("?") : pair;
    *lacking = *lacking || lacks;
    start = ++i + 1;
  }
  // Most texts hold no such character: theirs is converted whole, not copied after.
  if (start == 0) return ConvertPiece(text, code_page, lacking);
  if (start < text.size()) narrow += ConvertPiece(text.substr(start), code_page, lacking);
  return narrow;
}

}  // namespace

CCodePageNames::CCodePageNames(int32_t choice) : code_page_(ResolveChoice(choice)) {}

CCodePageNames::~CCodePageNames() {
  if (service_) service_->Release();
}

IMultiLanguage* CCodePageNames::Service() const {
  if (!apartment_) {
    apartment_ = std::make_unique<CComApartment>();
    CoCreateInstance(kServiceClass, nullptr, CLSCTX_INPROC_SERVER, kServiceInterface,
                     reinterpret_cast<void**>(&service_));
  }
  return service_;
}

std::vector<CodePageInfo> CCodePageNames::Enumerate() const {
  std::vector<CodePageInfo> code_pages;
  IEnumCodePage* list = nullptr;
  if (!Service() || FAILED(service_->EnumCodePages(MIMECONTF_VALID, &list))) return code_pages;
  MIMECPINFO info;
  for (ULONG fetched = 0; list->Next(1, &info, &fetched) == S_OK && fetched == 1;) {
    code_pages.push_back({info.uiCodePage, info.wszDescription});
  }
  list->Release();
  return code_pages;
}

uint8_t CCodePageNames::GetCharset(uint32_t code_page) const {
  MIMECPINFO info;
  if (Service() && service_->GetCodePageInfo(code_page, &info) == S_OK) return info.bGDICharset;
  CHARSETINFO charset;
  const bool known = TranslateCharsetInfo(reinterpret_cast<DWORD*>(uintptr_t{code_page}), &charset,
                                          TCI_SRCCODEPAGE);
  return known ? static_cast<uint8_t>(charset.ciCharset) : 0;
}

std::optional<Bytes> CCodePageNames::Convert(WStringView text, uint32_t code_page) const {
  if (text.empty()) return Bytes();
  if (code_page == kCodePageUtf16) return Str_ToUtf16Bytes(text, ByteOrder::kLittle);
  if (code_page == kCodePageUtf16BigEndian) return Str_ToUtf16Bytes(text, ByteOrder::kBig);
  if (IsValidCodePage(code_page)) return ToBytes(AsBytes(Str_WideToAnsi(text, code_page)));
  return ConvertWithService(text, code_page);
}

std::optional<Bytes> CCodePageNames::ConvertExactly(WStringView text, WString* lost) const {
  if (text.empty() || !IsValidCodePage(code_page_)) return Convert(text);
  bool lacking = false;
  std::string converted = ToCodePage(text, code_page_, &lacking);
  // Each character that is lacking is found by itself, once.
  for (size_t index = 0; lacking && index < text.size();) {
    const size_t start = index;
    const char32_t c = Str_NextCodePoint(text, &index);
    const WStringView character = text.substr(start, index - start);
    bool lacks = false;
    if (c >= 0x80 && lost->find(character) == WString::npos) {
      ToCodePage(character, code_page_, &lacks);
      if (lacks) lost->append(character);
    }
  }
  return ToBytes(AsBytes(converted));
}

std::optional<Bytes> CCodePageNames::ConvertWithService(WStringView text,
                                                        uint32_t code_page) const {
  const auto convert = [&](uint8_t* target, UINT* size) {
    DWORD mode = 0;
    auto length = static_cast<UINT>(text.size());
    return SUCCEEDED(service_->ConvertStringFromUnicode(&mode, code_page,
                                                        const_cast<WChar*>(text.data()), &length,
                                                        reinterpret_cast<char*>(target), size));
  };
  UINT size = 0;
  if (!Service() || !convert(nullptr, &size) || size == 0) return std::nullopt;
  Bytes converted(size);
  if (!convert(converted.data(), &size)) return std::nullopt;
  converted.resize(size);
  return converted;
}
