#include "pdf/fonts/system_fonts.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <mutex>

#include "base/text/path.h"
#include "base/text/string_util.h"
#include "base/text/strings.h"
#include "base/win/scoped_gdi.h"
#include "pdf/fonts/outline_font.h"
#include "pdf/fonts/sfnt/cmap_table.h"
#include "pdf/fonts/system/font_file_finder.h"
#include "pdf/fonts/system/font_search.h"

namespace {

constexpr int kProbeHeight = -1000;
constexpr int kGoOn = 100;
constexpr size_t kRecentFonts = 8;
constexpr wchar_t kType1Key[] =
    L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Type 1 Installer\\Type 1 Fonts";

constexpr uint32_t kTables[] = {kSfntCff,  kSfntOs2,  kSfntCmap, kSfntCvt,  kSfntFpgm,
                                kSfntGlyf, kSfntHead, kSfntHhea, kSfntHmtx, kSfntLoca,
                                kSfntMaxp, kSfntName, kSfntPost, kSfntPrep};

LOGFONTW ToLogFont(const FontRequest& font) {
  LOGFONTW logical{};
  logical.lfHeight = kProbeHeight;
  logical.lfWeight = font.weight;
  logical.lfItalic = font.italic;
  logical.lfCharSet = font.character_set;
  Str_CopyW(logical.lfFaceName, font.face);
  return logical;
}

int CALLBACK OfferCandidate(const LOGFONTW* font, const TEXTMETRICW*, DWORD, LPARAM search) {
  Font_ScoreCandidate({WString(Str_FromBuffer(font->lfFaceName)), font->lfWeight,
                       font->lfItalic != 0, font->lfCharSet},
                      Str_FromBuffer(reinterpret_cast<const ENUMLOGFONTEXW*>(font)->elfFullName),
                      reinterpret_cast<FontSearchRecord*>(search));
  return kGoOn;
}

// By family, then as a symbol font, then by full name. Nothing for a face that is not installed.
std::optional<FontRequest> Font_FindSystemFont(HDC dc, const FontRequest& request) {
  const uint8_t preferred = request.character_set ? request.character_set : DEFAULT_CHARSET;
  const FontRequest passes[] = {{.face = request.face, .character_set = preferred},
                                {.face = request.face, .character_set = SYMBOL_CHARSET},
                                {.face = request.face, .character_set = DEFAULT_CHARSET},
                                {.character_set = DEFAULT_CHARSET}};
  for (const FontRequest& pass : passes) {
    FontSearchRecord search{.wanted = request, .by_full_name = pass.face.empty()};
    LOGFONTW filter = ToLogFont(pass);
    EnumFontFamiliesExW(dc, &filter, OfferCandidate, reinterpret_cast<LPARAM>(&search), 0);
    if (search.Found()) return search.best;
  }
  return std::nullopt;
}

// Table by table, which also picks the selected font out of a collection. Empty without tables.
Bytes ReadSelectedFont(HDC dc) {
  CSfntWriter writer;
  bool any = false;
  for (const uint32_t tag : kTables) {
    const DWORD name = __builtin_bswap32(tag);
    const DWORD size = GetFontData(dc, name, 0, nullptr, 0);
    if (size == GDI_ERROR || size == 0) continue;
    Bytes table(size);
    if (GetFontData(dc, name, 0, table.data(), size) != size) continue;
    writer.SetTable(tag, std::move(table));
    any = true;
  }
  return any ? writer.Finish() : Bytes();
}

WString InFontFolder(const WString& name) {
  if (Path_FileName(name) != name) return name;
  wchar_t windows[MAX_PATH] = {};
  GetWindowsDirectoryW(windows, MAX_PATH);
  return Path_Join(Path_Join(windows, L"Fonts"), name);
}

// Each value lists "T", the metrics file and the program.
std::vector<FontFiles> ListType1Files() {
  std::vector<FontFiles> installed;
  CScopedRegKey key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kType1Key, 0, KEY_READ, key.Receive()) != ERROR_SUCCESS) {
    return installed;
  }
  for (DWORD index = 0;; ++index) {
    wchar_t name[MAX_PATH];
    wchar_t list[3 * MAX_PATH];
    DWORD name_length = std::size(name);
    DWORD size = sizeof(list);
    const LSTATUS status = RegEnumValueW(key.Get(), index, name, &name_length, nullptr, nullptr,
                                         reinterpret_cast<BYTE*>(list), &size);
    if (status == ERROR_MORE_DATA) continue;
    if (status != ERROR_SUCCESS) return installed;
    const auto parts = Str_SplitMultiString({list, size / sizeof(wchar_t)});
    if (parts.size() >= 3) installed.push_back({InFontFolder(parts[2]), InFontFolder(parts[1])});
  }
}

ErrCode LoadSystemFont(const FontRequest& request, std::shared_ptr<const CFontProgram>* program) {
  const CScopedDc dc(CreateCompatibleDC(nullptr));
  if (!dc) return kErrFontInvalid;
  const std::optional<FontRequest> found = Font_FindSystemFont(dc.Get(), request);
  LOGFONTW logical = ToLogFont(found.value_or(request));
  // What the system substitutes for a missing face must have outlines.
  if (!found) logical.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  const CScopedFont font(CreateFontIndirectW(&logical));
  if (!font) return kErrFontInvalid;

  const CScopedSelect selection(dc.Get(), font.Get());
  TEXTMETRICW metrics{};
  if (!GetTextMetricsW(dc.Get(), &metrics) ||
      !(metrics.tmPitchAndFamily & (TMPF_TRUETYPE | TMPF_VECTOR))) {
    return kErrFontInvalid;
  }
  if (Bytes file = ReadSelectedFont(dc.Get()); !file.empty()) {
    return Font_LoadProgram(std::move(file), {.italic = found && found->italic}, program);
  }
  if (metrics.tmPitchAndFamily & TMPF_TRUETYPE) return kErrFontInvalid;
  return CFontFileFinder(ListType1Files()).Load(found.value_or(request), program);
}

using CharacterRanges = std::vector<std::pair<char32_t, char32_t>>;

// An installed face with outlines, and the characters that it has.
struct LinkableFace {
  WString face;
  CharacterRanges ranges;

  bool Has(char32_t character) const {
    return std::ranges::any_of(ranges, [&](const auto& range) {
      return character >= range.first && character <= range.second;
    });
  }
};

int CALLBACK CollectFace(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM faces) {
  // A face that begins with "@" is one that sets its text downwards.
  const WString face(Str_FromBuffer(font->lfFaceName));
  auto& list = *reinterpret_cast<std::vector<WString>*>(faces);
  if ((type & TRUETYPE_FONTTYPE) && !face.empty() && face[0] != L'@' &&
      std::ranges::find(list, face) == list.end()) {
    list.push_back(face);
  }
  return kGoOn;
}

// The face itself, not one that the system puts in its place, for `read` to ask about.
CharacterRanges ReadFace(HDC dc, const WString& face, CharacterRanges (*read)(HDC)) {
  LOGFONTW logical = ToLogFont({.face = face, .character_set = DEFAULT_CHARSET});
  logical.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  const CScopedFont font(CreateFontIndirectW(&logical));
  if (!font) return {};
  const CScopedSelect selection(dc, font.Get());
  wchar_t selected[LF_FACESIZE] = {};
  GetTextFaceW(dc, LF_FACESIZE, selected);
  if (!Str_EqualsNoCase(Str_FromBuffer(selected), face)) return {};
  return read(dc);
}

CharacterRanges BasicRanges(HDC dc) {
  const DWORD size = GetFontUnicodeRanges(dc, nullptr);
  if (size < sizeof(GLYPHSET)) return {};
  std::vector<uint8_t> buffer(size);
  auto* set = reinterpret_cast<GLYPHSET*>(buffer.data());
  if (GetFontUnicodeRanges(dc, set) != size) return {};
  CharacterRanges ranges;
  const DWORD count =
      std::min<DWORD>(set->cRanges, (size - offsetof(GLYPHSET, ranges)) / sizeof(WCRANGE));
  for (DWORD i = 0; i < count; ++i) {
    const WCRANGE& range = set->ranges[i];
    if (range.cGlyphs > 0) ranges.emplace_back(range.wcLow, range.wcLow + range.cGlyphs - 1);
  }
  return ranges;
}

// The system tells the characters of the basic plane only: those beyond it are read from the
// font's own map of full Unicode.
CharacterRanges SupplementaryRanges(HDC dc) {
  const DWORD name = __builtin_bswap32(kSfntCmap);
  const DWORD size = GetFontData(dc, name, 0, nullptr, 0);
  if (size == GDI_ERROR || size == 0) return {};
  Bytes table(size);
  if (GetFontData(dc, name, 0, table.data(), size) != size) return {};
  const CCmapTable cmap(table);
  const CmapSubtable* subtable = cmap.Find(kCmapWindowsFullUnicode);
  if (!subtable) return {};
  CharacterRanges ranges;
  Font_WalkCmap(*subtable, kFontCodeCount, [&](char32_t character, uint16_t) {
    if (character <= 0xFFFF) return;
    if (!ranges.empty() && ranges.back().second + 1 == character) {
      ranges.back().second = character;
    } else {
      ranges.emplace_back(character, character);
    }
  });
  return ranges;
}

// The faces of those names for which `read` finds characters, in their order.
std::vector<LinkableFace> ReadFaces(std::vector<WString> names, CharacterRanges (*read)(HDC)) {
  std::vector<LinkableFace> faces;
  const CScopedDc dc(CreateCompatibleDC(nullptr));
  if (!dc) return faces;
  for (WString& name : names) {
    auto ranges = ReadFace(dc.Get(), name, read);
    if (!ranges.empty()) faces.push_back({std::move(name), std::move(ranges)});
  }
  return faces;
}

std::vector<WString> InstalledFaceNames() {
  std::vector<WString> names;
  const CScopedDc dc(CreateCompatibleDC(nullptr));
  if (!dc) return names;
  LOGFONTW filter = ToLogFont({.character_set = DEFAULT_CHARSET});
  EnumFontFamiliesExW(dc.Get(), &filter, CollectFace, reinterpret_cast<LPARAM>(&names), 0);
  std::ranges::sort(names);
  return names;
}

// Read once a process, in the order of the faces' names, so that a text comes out alike each time.
const std::vector<LinkableFace>& LinkableFaces() {
  static const std::vector<LinkableFace> faces = ReadFaces(InstalledFaceNames(), BasicRanges);
  return faces;
}

// The faces that have characters beyond the basic plane, read when a text first holds one, as
// few texts do and each face's map is read whole.
const std::vector<LinkableFace>& SupplementaryFaces() {
  static const std::vector<LinkableFace> faces = [] {
    std::vector<WString> names;
    for (const LinkableFace& basic : LinkableFaces()) names.push_back(basic.face);
    return ReadFaces(std::move(names), SupplementaryRanges);
  }();
  return faces;
}

}  // namespace

std::shared_ptr<const CFontProgram> Font_OpenLinkedFont(const FontRequest& like,
                                                        char32_t character) {
  for (const LinkableFace& face : character > 0xFFFF ? SupplementaryFaces() : LinkableFaces()) {
    if (!face.Has(character) || Str_EqualsNoCase(face.face, like.face)) continue;
    std::shared_ptr<const CFontProgram> program;
    const FontRequest request{.face = face.face, .weight = like.weight, .italic = like.italic};
    if (Err_Succeeded(Font_OpenSystemFont(request, &program)) &&
        (program->OneByteCode(character) || program->CidOfCharacter(character) != 0)) {
      return program;
    }
  }
  return nullptr;
}

WString Font_SubstituteFace(WStringView face) {
  const CScopedDc dc(CreateCompatibleDC(nullptr));
  const FontRequest request{.face = WString(face)};
  if (!dc || face.empty() || Font_FindSystemFont(dc.Get(), request)) return {};
  LOGFONTW logical = ToLogFont(request);
  logical.lfOutPrecision = OUT_TT_ONLY_PRECIS;
  const CScopedFont font(CreateFontIndirectW(&logical));
  if (!font) return {};
  const CScopedSelect selection(dc.Get(), font.Get());
  wchar_t used[LF_FACESIZE] = {};
  GetTextFaceW(dc.Get(), LF_FACESIZE, used);
  return WString(Str_FromBuffer(used));
}

ErrCode Font_OpenSystemFont(const FontRequest& request,
                            std::shared_ptr<const CFontProgram>* program) {
  if (request.face.empty()) return kErrFontName;

  // A batch makes many documents with the same few fonts.
  using Recent = std::pair<FontRequest, std::shared_ptr<const CFontProgram>>;
  static std::mutex mutex;
  static std::deque<Recent> recent;
  const std::scoped_lock lock(mutex);
  if (const auto known = std::ranges::find(recent, request, &Recent::first);
      known != recent.end()) {
    *program = known->second;
    return kOk;
  }
  RETURN_IF_FAILED(LoadSystemFont(request, program));
  if (recent.size() == kRecentFonts) recent.pop_front();
  recent.emplace_back(request, *program);
  return kOk;
}
