#include <charconv>
#include <map>

#include "pdf/fonts/codes/code_space.h"
#include "pdf/fonts/codes/gb18030.h"

namespace {

// The code spaces of the CMaps that the PDF standard predefines. Each row gives the names that
// share one, its ranges as hexadecimal bounds, and the Windows code page whose bytes the codes are.
struct PredefinedCodeSpace {
  std::string_view names;
  std::string_view ranges;
  uint32_t code_page = 0;
};

constexpr uint32_t kShiftJis = 932;
constexpr uint32_t kGbk = 936;
constexpr uint32_t kUhc = 949;
constexpr uint32_t kBig5 = 950;
constexpr uint32_t kEucJp = 20932;
constexpr uint32_t kGb18030 = kGb18030CodePage;

constexpr std::string_view kTwoBytes = "0000-FFFF";
constexpr std::string_view kUtf16 = "0000-D7FF D800DC00-DBFFDFFF E000-FFFF";

constexpr PredefinedCodeSpace kPredefinedCodeSpaces[] = {
    {"Identity-H Identity-V", kTwoBytes},
    // Chinese, simplified
    {"GB-EUC-H GB-EUC-V", "00-80 A1A1-FEFE", kGbk},
    {"GBpc-EUC-H GBpc-EUC-V", "00-80 A1A1-FCFE FD-FF", kGbk},
    {"GBK-EUC-H GBK-EUC-V GBKp-EUC-H GBKp-EUC-V", "00-80 8140-FEFE", kGbk},
    {"GBK2K-H GBK2K-V", "00-7F 8140-FEFE 81308130-FE39FE39", kGb18030},
    {"UniGB-UCS2-H UniGB-UCS2-V", kTwoBytes},
    {"UniGB-UTF16-H UniGB-UTF16-V", kUtf16},
    // Chinese, traditional
    {"B5pc-H B5pc-V", "00-80 A140-FCFE FD-FF", kBig5},
    {"HKscs-B5-H HKscs-B5-V", "00-80 8740-FEFE", kBig5},
    {"ETen-B5-H ETen-B5-V ETenms-B5-H ETenms-B5-V", "00-80 A140-FEFE", kBig5},
    {"CNS-EUC-H CNS-EUC-V",
     "00-80 A1A1-FEFE 8EA1A1A1-8EA1FEFE 8EA2A1A1-8EA2FEFE 8EA3A1A1-8EA3FEFE"},
    {"UniCNS-UCS2-H UniCNS-UCS2-V", kTwoBytes},
    {"UniCNS-UTF16-H UniCNS-UTF16-V", kUtf16},
    // Japanese
    {"83pv-RKSJ-H 90pv-RKSJ-H", "00-80 8140-9FFC A0-DF E040-FCFC FD-FF", kShiftJis},
    {"90ms-RKSJ-H 90ms-RKSJ-V 90msp-RKSJ-H 90msp-RKSJ-V Add-RKSJ-H Add-RKSJ-V Ext-RKSJ-H "
     "Ext-RKSJ-V",
     "00-80 8140-9FFC A0-DF E040-FCFC", kShiftJis},
    {"EUC-H EUC-V", "00-80 8EA0-8EDF A1A1-FEFE", kEucJp},
    {"H V", "2121-7E7E"},
    {"UniJIS-UCS2-H UniJIS-UCS2-V UniJIS-UCS2-HW-H UniJIS-UCS2-HW-V", kTwoBytes},
    {"UniJIS-UTF16-H UniJIS-UTF16-V", kUtf16},
    // Korean
    {"KSC-EUC-H KSC-EUC-V", "00-80 A1A1-FEFE", kUhc},
    {"KSCms-UHC-H KSCms-UHC-V KSCms-UHC-HW-H KSCms-UHC-HW-V", "00-80 8141-FEFE", kUhc},
    {"KSCpc-EUC-H", "00-84 A141-FDFE FE-FF", kUhc},
    {"UniKS-UCS2-H UniKS-UCS2-V", kTwoBytes},
    {"UniKS-UTF16-H UniKS-UTF16-V", kUtf16},
};

template <typename Visit>
void ForEachWord(std::string_view text, Visit visit) {
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find(' ', start), text.size());
    visit(text.substr(start, end - start));
    start = end + 1;
  }
}

Bytes FromHex(std::string_view digits) {
  Bytes bytes(digits.size() / 2);
  for (size_t i = 0; i < bytes.size(); ++i) {
    std::from_chars(digits.data() + 2 * i, digits.data() + 2 * i + 2, bytes[i], 16);
  }
  return bytes;
}

CCodeSpace ParseRanges(std::string_view ranges) {
  CCodeSpace space;
  ForEachWord(ranges, [&](std::string_view range) {
    const size_t dash = range.find('-');
    space.Add(FromHex(range.substr(0, dash)), FromHex(range.substr(dash + 1)));
  });
  return space;
}

struct PredefinedCMap {
  CCodeSpace space;
  uint32_t code_page;
  bool utf16;
};

using CMapTable = std::map<std::string_view, PredefinedCMap, std::less<>>;

const PredefinedCMap* FindPredefined(std::string_view name) {
  static const CMapTable table = [] {
    CMapTable built;
    for (const auto& [names, ranges, code_page] : kPredefinedCodeSpaces) {
      const PredefinedCMap cmap{ParseRanges(ranges), code_page, ranges == kUtf16};
      ForEachWord(names, [&](std::string_view name) { built.emplace(name, cmap); });
    }
    return built;
  }();
  const auto found = table.find(name);
  return found == table.end() ? nullptr : &found->second;
}

}  // namespace

const CCodeSpace* Font_FindPredefinedCodeSpace(std::string_view name) {
  const PredefinedCMap* cmap = FindPredefined(name);
  return cmap ? &cmap->space : nullptr;
}

uint32_t Font_PredefinedCodePage(std::string_view name) {
  const PredefinedCMap* cmap = FindPredefined(name);
  return cmap ? cmap->code_page : 0;
}

bool Font_PredefinedCodesAreUtf16(std::string_view name) {
  const PredefinedCMap* cmap = FindPredefined(name);
  return cmap && cmap->utf16;
}
