#pragma once

#include <memory>
#include <optional>

#include "base/types.h"

class CComApartment;
struct IMultiLanguage;

// The stored choices that are no code page numbers.
inline constexpr int32_t kCodePageChoiceUnicode = -2;
inline constexpr int32_t kCodePageChoiceOem = -1;
inline constexpr int32_t kCodePageChoiceAnsi = 0;

inline constexpr uint32_t kCodePageUtf16 = 1200;
inline constexpr uint32_t kCodePageUtf16BigEndian = 1201;

struct CodePageInfo {
  uint32_t code_page;
  WString description;
};

// The system's code pages. It uses COM, so it stays on the thread that made it.
class CCodePageNames {
 public:
  explicit CCodePageNames(int32_t choice = kCodePageChoiceAnsi);
  CCodePageNames(const CCodePageNames&) = delete;
  CCodePageNames& operator=(const CCodePageNames&) = delete;
  ~CCodePageNames();

  uint32_t GetCodePage() const { return code_page_; }
  // Empty without the multi-language service.
  std::vector<CodePageInfo> Enumerate() const;
  // The GDI character set, or 0.
  uint8_t GetCharset(uint32_t code_page) const;

  // Into the object's code page, with a replacement for each character that it lacks. Nothing for
  // a code page that the system does not know.
  std::optional<Bytes> Convert(WStringView text) const { return Convert(text, code_page_); }
  std::optional<Bytes> Convert(WStringView text, uint32_t code_page) const;
  // Into the object's code page, where a character that it lacks becomes "?", never one that looks
  // like it, and is added to `lost` once.
  std::optional<Bytes> ConvertExactly(WStringView text, WString* lost) const;

 private:
  // Started on first use, since most conversions do without it. Null when it is missing.
  IMultiLanguage* Service() const;
  std::optional<Bytes> ConvertWithService(WStringView text, uint32_t code_page) const;

  uint32_t code_page_;
  mutable std::unique_ptr<CComApartment> apartment_;
  mutable IMultiLanguage* service_ = nullptr;
};
