#include "pdf/edit/text/text_font.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "base/byte_reader.h"
#include "base/text/format.h"
#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "pdf/edit/text/font_entries.h"
#include "pdf/edit/text/program_maps.h"
#include "pdf/fonts/codes/cid_collections.h"
#include "pdf/fonts/codes/encodings.h"
#include "pdf/fonts/codes/gb18030.h"
#include "pdf/fonts/codes/glyph_names.h"
#include "pdf/fonts/codes/hong_kong.h"
#include "pdf/fonts/codes/standard_fonts.h"
#include "pdf/fonts/font_flags.h"
#include "pdf/objects/model/dictionary.h"
#include "pdf/objects/model/indirect_object.h"
#include "pdf/objects/streams/pdf_stream.h"

namespace {

constexpr size_t kSubsetTagLength = 6;
constexpr std::string_view kProgram = "program";
constexpr size_t kMaxUnits = 1 << 22;
constexpr size_t kMaxTextLength = 256;
constexpr int kByteCodes = 256;
constexpr double kDefaultCidWidth = 1000;
constexpr double kDefaultVerticalAdvance = -1000;  // the second number of DW2
constexpr size_t kValuesPerVerticalCid = 3;        // an advance and a position vector

constexpr std::string_view kPartlyRead =
    "the %s of font /%s is damaged or ends early, and what could be read of it is used";
constexpr std::string_view kUnknownCodeLengths =
    "the program does not know how long the codes of font /%s are, and takes them as two bytes "
    "each";

constexpr std::string_view kUnknownCids =
    "font /%s draws glyphs of its character collection that stand for no known character, and they "
    "are left out";

constexpr WStringView kFontStyleSuffixes[] = {W("Bold"), W("BoldItalic"), W("Italic"), W("Oblique"),
                                              W("BoldOblique")};

constexpr std::string_view kBullet = "bullet";
constexpr WChar kFirstLigature = 0xFB00;
constexpr WChar kSoftHyphen = 0xAD;
constexpr WStringView kLigatureLetters[] = {W("ff"),  W("fi"), W("fl"), W("ffi"),
                                            W("ffl"), W("st"), W("st")};

CidCollection CollectionOf(const CPdfDictionary& descendant) {
  const CPdfDictionary* info = descendant.Get("CIDSystemInfo").AsDictionary();
  if (!info) return CidCollection::kNone;
  return Font_FindCidCollection(info->Get("Registry").AsNameOrString().value_or(""),
                                info->Get("Ordering").AsNameOrString().value_or(""));
}

TextFontClass ClassOf(PdfFontKind kind) {
  if (kind == PdfFontKind::kNone) return TextFontClass::kNone;
  if (kind == PdfFontKind::kType3) return TextFontClass::kType3;
  const bool true_type = kind == PdfFontKind::kTrueType || kind == PdfFontKind::kCidType2;
  return true_type ? TextFontClass::kTrueType : TextFontClass::kType1;
}

// Whether `value`, or what it leads to, cannot be loaded.
ErrCode LoadFailure(const CPdfObject& value) {
  const CPdfObject* direct = nullptr;
  return value.Dereference(&direct);
}

// Of the objects that make up a font resource, the first that cannot be loaded. A font that is
// merely malformed is read as far as it goes.
ErrCode FontLoadFailure(const CPdfObject& value) {
  RETURN_IF_FAILED(LoadFailure(value));
  const CPdfDictionary* level = value.AsDictionary();
  if (!level) return kOk;
  RETURN_IF_FAILED(LoadFailure(level->Get("DescendantFonts")));
  if (const CPdfArray* descendants = level->Get("DescendantFonts").AsArray();
      descendants && !descendants->empty()) {
    RETURN_IF_FAILED(LoadFailure(descendants->front()));
    if (descendants->front().AsDictionary()) level = descendants->front().AsDictionary();
  }
  return LoadFailure(level->Get("FontDescriptor"));
}

bool IsControl(uint32_t code) { return code < 0x20 || (code >= 0x7F && code < 0xA0); }

// The bytes of a code of a predefined CMap, none of whose codes of two bytes or more begins with 0.
std::string CodeBytes(uint32_t code) {
  std::string bytes;
  for (int shift = 24; shift > 0; shift -= 8) {
    if (code >> shift != 0) bytes.push_back(static_cast<char>(code >> shift));
  }
  bytes.push_back(static_cast<char>(code));
  return bytes;
}

float ToWidth(double value) { return static_cast<float>(std::clamp(value, -1e9, 1e9)); }

using GlyphNames = std::array<std::string_view, kByteCodes>;

void ApplyDifferences(const CPdfArray& differences, GlyphNames* names) {
  int64_t code = kByteCodes;
  for (const CPdfObject& element : differences) {
    if (const auto next = element.AsInteger()) code = *next;
    const auto name = element.AsName();
    if (!name || code >= kByteCodes) continue;
    if (code >= 0) (*names)[code] = *name;
    ++code;
  }
}

bool NameHolds(std::string_view lower_name, std::initializer_list<std::string_view> parts) {
  return std::ranges::any_of(parts, [&](std::string_view part) {
    return lower_name.find(part) != std::string_view::npos;
  });
}

// The standard face whose metrics come nearest a font that gives no widths of its own: a reader
// draws such a font with a face of its kind, by its name and its descriptor's flags, and so it
// takes that face's widths.
const StandardFont* LikeStandardFont(std::string_view base_font, const CPdfDictionary* descriptor) {
  const std::string name = Str_ToLower(base_font);
  const uint32_t flags =
      descriptor ? static_cast<uint32_t>(descriptor->Get("Flags").AsInteger().value_or(0)) : 0;
  const double weight = descriptor ? descriptor->Get("FontWeight").AsNumber().value_or(0) : 0;
  const bool bold = weight >= 600 || NameHolds(name, {"bold", "black", "heavy", "semibold"});
  const bool italic = (flags & kFontFlagItalic) || NameHolds(name, {"italic", "oblique"});
  std::string_view family = "Helvetica";
  if ((flags & kFontFlagFixedPitch) || NameHolds(name, {"courier", "mono", "consol"})) {
    family = "Courier";
  } else if (NameHolds(name, {"times", "roman", "georgia", "garamond", "serif", "book"}) &&
             !NameHolds(name, {"sans"})) {
    family = "Times";
  } else if ((flags & kFontFlagSerif) && !NameHolds(name, {"sans", "arial", "verdana"})) {
    family = "Times";
  }
  std::string standard(family);
  if (family == "Times") {
    standard += bold ? (italic ? "-BoldItalic" : "-Bold") : (italic ? "-Italic" : "-Roman");
  } else {
    const std::string_view slant = "Oblique";
    if (bold || italic) standard += "-";
    if (bold) standard += "Bold";
    if (italic) standard += slant;
  }
  return Font_FindStandardFont(standard);
}

// How large a Type 3 font's glyphs are beside an em of its size, judged by its advances: the
// matrix of such a font is free, and one of a few thousandths at a large size draws small letters.
// A font whose glyphs are about as wide as those of a text face is taken as it is.
double Type3GlyphScale(std::vector<double> advances) {
  constexpr size_t kFewestAdvances = 3;
  constexpr double kTextAdvance = 500;  // the middle advance of a face for text
  constexpr double kUsualSpread = 2.5;
  if (advances.size() < kFewestAdvances) return 1;
  const auto middle = advances.begin() + advances.size() / 2;
  std::ranges::nth_element(advances, middle);
  const double ratio = *middle / kTextAdvance;
  if (ratio > 1 / kUsualSpread && ratio < kUsualSpread) return 1;
  return std::clamp(ratio, 1e-3, 1e3);
}

}  // namespace

bool Edt_IsWorseLoss(ErrCode code, ErrCode kept) {
  return Err_Failed(code) ? !Err_Failed(kept) : Err_IsWarning(code) && kept == kOk;
}

uint32_t Edt_CodeKey(ByteSpan code) {
  return static_cast<uint32_t>(CByteReader(code).Unsigned(code.size()));
}

void Edt_SplitFontName(WStringView base_font, PdfFontKind kind, WString* name, WString* style) {
  if (base_font.size() > kSubsetTagLength + 1 && base_font[kSubsetTagLength] == '+') {
    base_font.remove_prefix(kSubsetTagLength + 1);
  }
  const TextFontClass font_class = ClassOf(kind);
  const WChar separator = font_class == TextFontClass::kTrueType ? ','
                          : font_class == TextFontClass::kType1  ? '-'
                                                                 : ' ';
  style->clear();
  if (const size_t last = base_font.rfind(separator); last != WStringView::npos) {
    const WStringView suffix = base_font.substr(last + 1);
    const auto matches = [&](WStringView known) { return Str_EqualsNoCase(known, suffix); };
    if (std::ranges::any_of(kFontStyleSuffixes, matches)) {
      *style = suffix;
      base_font = base_font.substr(0, last);
    }
  }
  *name = base_font;
  std::ranges::replace(*name, separator, ' ');
}

CTextFont::CTextFont(const CPdfObject& value) {
  CPdfFontReader font;
  if (Err_Failed(font.Read(value))) Keep(FontLoadFailure(value));
  if (!font.dictionary) return;
  const CPdfDictionary& top = *value.AsDictionary();
  two_byte_ = top.Get("Subtype").AsName() == "Type0";
  info_.font_class = ClassOf(font.kind);
  base_font_ = top.Get("BaseFont").AsNameOrString().value_or("");
  const std::string base_font(font.dictionary->Get("BaseFont").AsNameOrString().value_or(""));
  Edt_SplitFontName(CPdfString(base_font).GetText(std::nullopt), font.kind, &name_, &style_);
  ReadDescriptor(font);
  if (two_byte_) ReadCodeSpace(top);
  two_byte_ ? ReadCompositeFont(font) : ReadSimpleFont(font);

  if (CPdfIndirectObject* map =
          font.to_unicode ? font.to_unicode : top.Get("ToUnicode").AsObject()) {
    ReadToUnicode(map);
  }
  // The codes of a predefined CMap are no glyphs, and are often Unicode already.
  const bool has_own_codes =
      two_byte_ && !top.Get("Encoding").AsName().value_or("Identity").starts_with("Identity");
  if (info_.origin == TextEncodingOrigin::kNone && !has_own_codes) ReadProgram(font);
  if (two_byte_ && !has_own_codes) collection_ = CollectionOf(*font.dictionary);
  if (!two_byte_) FindSpaceWidth();
}

void CTextFont::FindSpaceWidth() {
  WString text;
  for (int code = ' '; code < ' ' + kByteCodes; ++code) {
    const uint32_t byte = code % kByteCodes;
    text.clear();
    AppendText(byte, &text);
    if (text != W(" ")) continue;
    if (const double width = Width(byte); width > 0) info_.space_width = width / glyph_scale_;
    return;
  }
}

void CTextFont::AppendText(uint32_t code, WString* text) const {
  const Text found = texts_.Get(code);
  if (found.length > 1) {
    text->append(units_, found.start_or_unit, found.length);
  } else if (found.length == 1) {
    if (found.start_or_unit != 0) text->push_back(static_cast<WChar>(found.start_or_unit));
  } else if (hong_kong_) {
    WString own;
    AppendOwnText(code, &own);
    Font_AppendHongKongText(own, text);
  } else {
    AppendOwnText(code, text);
  }
}

bool CTextFont::LacksCollectionText(uint32_t code) const {
  return texts_.Get(code).length == 0 && code_page_ == 0 && !utf16_codes_ &&
         Font_CidText(collection_, Cid(code)).empty();
}

std::string CTextFont::LacksTextSubject() const {
  return Str_FormatA(kUnknownCids, base_font_.c_str());
}

void CTextFont::AppendOwnText(uint32_t code, WString* text) const {
  if (code_page_ == kGb18030CodePage && !IsControl(code)) {
    const char32_t character = Font_Gb18030Character(code);
    character ? Str_AppendCodePoint(text, character) : text->push_back(kReplacementCharacter);
  } else if (code_page_ != 0 && !IsControl(code)) {
    const WString converted = Str_AnsiToWide(CodeBytes(code), code_page_);
    text->append(converted.empty() ? WString(1, kReplacementCharacter) : converted);
  } else if (utf16_codes_ && Str_IsHighSurrogate(code >> 16) && Str_IsLowSurrogate(code & 0xFFFF)) {
    text->push_back(static_cast<WChar>(code >> 16));
    text->push_back(static_cast<WChar>(code & 0xFFFF));
  } else if (collection_ != CidCollection::kNone && !utf16_codes_) {
    for (const char32_t character : Font_CidText(collection_, Cid(code)))
      Str_AppendCodePoint(text, character);
  } else {
    // A code of more than two bytes is no character of its own.
    const bool is_character = !IsControl(code) && code <= UINT16_MAX;
    text->push_back(is_character ? static_cast<WChar>(code) : kReplacementCharacter);
  }
}

Bytes CTextFont::ReadStream(CPdfIndirectObject* object, std::string_view part) {
  Bytes data;
  if (!object) return data;
  if (const ErrCode code = object->Load(); Err_Failed(code)) {
    Keep(code);
    return data;
  }
  if (object->Stream()) KeepDamage(object->Stream()->ReadAll(&data), part);
  return data;
}

// A stream that decodes in part is used as far as it goes, and named.
void CTextFont::KeepDamage(ErrCode code, std::string_view part) {
  if (!Err_IsWarning(code)) return Keep(code);
  Keep(kWarnEditPartialFont,
       Str_FormatA(kPartlyRead, std::string(part).c_str(), base_font_.c_str()));
}

void CTextFont::Keep(ErrCode code, std::string subject) {
  if (!Edt_IsWorseLoss(code, lost_)) return;
  lost_ = code;
  lost_subject_ = std::move(subject);
}

// A ligature is written as its letters, which a search finds; a NUL is no character that a reader
// sees, and the code stands for nothing.
void CTextFont::SetText(uint32_t code, WStringView text) {
  if (text.empty() || units_.size() > kMaxUnits) return;
  WString letters;
  for (const WChar c : text.substr(0, kMaxTextLength)) {
    if (c >= kFirstLigature && c < kFirstLigature + std::size(kLigatureLetters)) {
      letters += kLigatureLetters[c - kFirstLigature];
    } else if (c != 0) {
      letters.push_back(c);
    }
  }
  text = letters;
  if (text.size() <= 1) return texts_.Set(code, {text.empty() ? 0u : text.front(), 1});
  texts_.Set(code, {static_cast<uint32_t>(units_.size()), static_cast<uint32_t>(text.size())});
  units_ += text;
}

void CTextFont::ReadDescriptor(const CPdfFontReader& font) {
  if (!font.descriptor) return;
  info_.italic_angle = font.descriptor->Get("ItalicAngle").AsNumber().value_or(0);
  info_.ascent = font.descriptor->Get("Ascent").AsNumber().value_or(info_.ascent);
  info_.descent = font.descriptor->Get("Descent").AsNumber().value_or(info_.descent);
  info_.flags = static_cast<uint32_t>(font.descriptor->Get("Flags").AsInteger().value_or(0));
}

void CTextFont::ReadSimpleFont(const CPdfFontReader& font) {
  const StandardFont* standard =
      Font_FindStandardFont(font.dictionary->Get("BaseFont").AsName().value_or(""));
  if (standard && !font.descriptor) {
    info_.flags = standard->flags;
    info_.ascent = standard->ascender;
    info_.descent = standard->descender;
  }
  const bool has_widths = font.dictionary->Get("Widths").AsArray();
  if (has_widths || !standard) ReadSimpleWidths(font);
  const StandardFont* metrics = standard;
  // A simple font without widths other than a Type 3 one is drawn by its program, or by a face like
  // it where it has none, and measured so.
  if (!has_widths && !standard && font.kind != PdfFontKind::kType3) {
    metrics = LikeStandardFont(base_font_, font.descriptor);
    const bool has_missing_width =
        font.descriptor && font.descriptor->Get("MissingWidth").AsNumber();
    if (metrics && !has_missing_width)
      widths_.SetDefault(static_cast<float>(metrics->AverageWidth()));
  }
  ReadEncoding(font, standard, metrics, !has_widths);
}

void CTextFont::ReadSimpleWidths(const CPdfFontReader& font) {
  double scale = 1;
  const CPdfArray* matrix = font.dictionary->Get("FontMatrix").AsArray();
  if (matrix && font.kind == PdfFontKind::kType3)
    scale = 1000 * matrix->Get(0).AsNumber().value_or(0);
  if (font.descriptor) {
    widths_.SetDefault(
        ToWidth(scale * font.descriptor->Get("MissingWidth").AsNumber().value_or(0)));
  }
  const CPdfArray* widths = font.dictionary->Get("Widths").AsArray();
  const int64_t first = font.dictionary->Get("FirstChar").AsInteger().value_or(0);
  std::vector<double> advances;
  for (int64_t code = first; widths && code >= 0 && code < kByteCodes; ++code) {
    if (const auto width = widths->Get(code - first).AsNumber()) {
      widths_.Set(static_cast<uint16_t>(code), ToWidth(scale * *width));
      if (scale * *width > 0) advances.push_back(scale * *width);
    }
  }
  if (font.kind == PdfFontKind::kType3) glyph_scale_ = Type3GlyphScale(std::move(advances));
}

void CTextFont::ReadEncoding(const CPdfFontReader& font, const StandardFont* standard,
                             const StandardFont* metrics, bool take_widths) {
  const CPdfObject& entry = font.dictionary->Get("Encoding");
  const CPdfDictionary* details = entry.AsDictionary();
  const FontEncoding base =
      Font_EncodingFromName((details ? details->Get("BaseEncoding") : entry).AsName().value_or(""));
  if (details || base != FontEncoding::kNone) {
    info_.origin = TextEncodingOrigin::kEncoding;
  } else if (standard) {
    info_.origin = TextEncodingOrigin::kProgram;
  }

  // Differences without a base change the encoding that the program has built in.
  if (details && base == FontEncoding::kNone && !font.to_unicode &&
      info_.font_class == TextFontClass::kType1) {
    Edt_ReadPostScriptEncoding(ReadStream(font.font_file, kProgram),
                               [this](uint16_t code, WStringView text) { SetText(code, text); });
  }

  GlyphNames names;
  for (int code = 0; code < kByteCodes; ++code) names[code] = Font_EncodingGlyphName(base, code);
  if (standard && base == FontEncoding::kNone) {
    for (const StandardGlyph& glyph : standard->glyphs) {
      if (glyph.code >= 0) names[glyph.code] = glyph.name;
    }
  }
  // The codes above the space that the Windows encoding leaves unused are drawn as its bullet.
  if (base == FontEncoding::kWinAnsi) {
    for (int code = ' ' + 1; code < kByteCodes; ++code) {
      if (names[code].empty()) names[code] = kBullet;
    }
  }
  if (const CPdfArray* differences = details ? details->Get("Differences").AsArray() : nullptr) {
    ApplyDifferences(*differences, &names);
  }

  for (int code = 0; code < kByteCodes; ++code) {
    if (names[code].empty()) continue;
    const ptrdiff_t glyph = standard ? standard->FindGlyph(names[code]) : -1;
    // The hyphen of 0xAD in the Windows encoding is the soft one, which a joined line leaves out.
    if (code == kSoftHyphen && names[code] == "hyphen") {
      SetText(code, WString(1, kSoftHyphen));
    } else {
      SetText(code, glyph >= 0 ? WString(1, standard->glyphs[glyph].character)
                               : Font_GlyphNameToText(names[code]));
    }
    if (glyph >= 0 && take_widths && metrics == standard) {
      widths_.Set(code, standard->widths[glyph]);
    }
  }
  if (!take_widths || !metrics) return;
  // A font without an encoding of its own that is not embedded is read in the standard one.
  for (int code = 0; code < kByteCodes && metrics != standard; ++code) {
    const std::string_view name =
        names[code].empty() ? Font_EncodingGlyphName(FontEncoding::kStandard, code) : names[code];
    if (const ptrdiff_t glyph = metrics->FindGlyph(name); glyph >= 0) {
      widths_.Set(code, metrics->widths[glyph]);
    }
  }
  // An embedded program draws its glyphs by its own widths, under a standard face's name too.
  ReadProgramWidths(font, names);
}

// The program's widths stand above those of a like face, for the codes that it draws.
void CTextFont::ReadProgramWidths(const CPdfFontReader& font, const GlyphNames& glyph_names) {
  if (!font.font_file) return;
  const TrueTypeCodes codes =
      info_.flags & kFontFlagSymbolic ? TrueTypeCodes::kSymbolBytes : TrueTypeCodes::kTextBytes;
  Edt_ReadProgramWidths(ReadStream(font.font_file, kProgram), codes, glyph_names,
                        [this](uint16_t code, double width) {
                          if (width > 0) widths_.Set(code, ToWidth(width));
                        });
}

// Codes whose lengths cannot be known are taken as two bytes, as most composite fonts have them.
void CTextFont::ReadCodeSpace(const CPdfDictionary& top) {
  const CidCallback store = [this](uint32_t code, size_t, uint32_t cid) {
    cids_.Set(code, static_cast<uint16_t>(std::min<uint32_t>(cid, UINT16_MAX)));
    has_cids_ = true;
  };
  std::string predefined;
  KeepDamage(Edt_ReadCMap(top.Get("Encoding"), &code_space_, store, &vertical_, &predefined),
             "CMap");
  // An embedded CMap that gives no CIDs of its own reads its codes as the one it uses.
  if (!has_cids_) {
    code_page_ = Font_PredefinedCodePage(predefined);
    utf16_codes_ = Font_PredefinedCodesAreUtf16(predefined);
    hong_kong_ = predefined.starts_with("UniCNS-") || predefined.starts_with("HKscs-");
  }
  if (code_space_.IsEmpty()) {
    constexpr uint8_t kBounds[] = {0, 0, 0xFF, 0xFF};
    code_space_.Add(ByteSpan(kBounds).first(2), ByteSpan(kBounds).last(2));
    Keep(kErrEditFont, Str_FormatA(kUnknownCodeLengths, base_font_.c_str()));
  }
  constexpr uint8_t kSpace[] = {' '};
  single_byte_space_ = code_space_.CodeLength(kSpace) == 1;
}

void CTextFont::ReadCompositeFont(const CPdfFontReader& font) {
  widths_.SetDefault(ToWidth(font.dictionary->Get("DW").AsNumber().value_or(kDefaultCidWidth)));
  if (const CPdfArray* groups = font.dictionary->Get("W").AsArray()) {
    Edt_ReadCidWidths(*groups,
                      [this](uint16_t cid, double width) { widths_.Set(cid, ToWidth(width)); });
  }
  if (vertical_) ReadVerticalMetrics(font);
}

// The position vectors are left out: text is placed by the middle of its column, where the default
// vector puts it.
void CTextFont::ReadVerticalMetrics(const CPdfFontReader& font) {
  const CPdfArray* defaults = font.dictionary->Get("DW2").AsArray();
  vertical_widths_.SetDefault(
      ToWidth(defaults ? defaults->Get(1).AsNumber().value_or(kDefaultVerticalAdvance)
                       : kDefaultVerticalAdvance));
  if (const CPdfArray* groups = font.dictionary->Get("W2").AsArray()) {
    Edt_ReadCidWidths(
        *groups,
        [this](uint16_t cid, double advance) { vertical_widths_.Set(cid, ToWidth(advance)); },
        kValuesPerVerticalCid);
  }
}

void CTextFont::ReadToUnicode(CPdfIndirectObject* stream) {
  const ErrCode code = Edt_ReadToUnicode(stream, [this](uint32_t code, size_t, WStringView text) {
    SetText(code, text);
    info_.origin = TextEncodingOrigin::kToUnicode;
  });
  // A map that is malformed is used as far as it goes; one that could not be read is named.
  if (code != kErrEditFont) KeepDamage(code, "ToUnicode map");
}

void CTextFont::ReadProgram(const CPdfFontReader& font) {
  if (!font.font_file) return;
  const CodeTextCallback store = [this](uint16_t code, WStringView text) { SetText(code, text); };
  if (info_.font_class != TextFontClass::kTrueType) {
    info_.origin = TextEncodingOrigin::kProgram;
    if (!two_byte_) Edt_ReadPostScriptEncoding(ReadStream(font.font_file, kProgram), store);
    return;
  }
  const TrueTypeCodes codes = two_byte_                         ? TrueTypeCodes::kGlyphs
                              : info_.flags & kFontFlagSymbolic ? TrueTypeCodes::kSymbolBytes
                                                                : TrueTypeCodes::kTextBytes;
  if (!Edt_ReadTrueTypeMaps(ReadStream(font.font_file, kProgram), codes, store)) return;
  info_.origin = TextEncodingOrigin::kProgram;

  const Bytes glyphs =
      ReadStream(font.dictionary->Get("CIDToGIDMap").GetReference(), "CIDToGIDMap");
  if (!glyphs.empty()) {
    const CCodeTable<Text> by_glyph = std::exchange(texts_, {});
    CByteReader reader(glyphs);
    for (uint32_t cid = 0; cid <= UINT16_MAX && !reader.AtEnd(); ++cid) {
      if (const Text text = by_glyph.Get(reader.U16()); text.length != 0) texts_.Set(cid, text);
    }
  }
  // The texts are the CIDs' so far.
  if (!has_cids_) return;
  const CCodeTable<Text> by_cid = std::exchange(texts_, {});
  const auto take = [&](uint32_t code, uint16_t cid) {
    if (const Text text = by_cid.Get(cid); text.length != 0) texts_.Set(code, text);
  };
  for (uint32_t code = 0; code <= UINT16_MAX; ++code) take(code, cids_.Get(code));
  cids_.ForEachLongCode(take);
}
