#include "pdf/edit/text/font_entries.h"

#include "base/text/unicode.h"
#include "pdf/edit/pdfe_errors.h"
#include "pdf/fonts/codes/code_range_set.h"
#include "pdf/fonts/codes/glyph_names.h"
#include "pdf/objects/errors.h"
#include "pdf/objects/model/indirect_object.h"
#include "pdf/objects/parser/lexer.h"
#include "pdf/objects/streams/pdf_stream.h"

namespace {

constexpr size_t kMaxCodeLength = 4;
constexpr size_t kMaxTextLength = 256;
// What ranges may expand to in all; each code of a real font is named once.
constexpr size_t kMaxExpansion = 8 * kFontCodeCount;

struct SourceCode {
  uint32_t value;
  size_t length;
};

std::optional<SourceCode> ToCode(const CPdfObject& value) {
  const CPdfString* string = value.AsString();
  const size_t length = string ? string->Data().size() : 0;
  if (length == 0 || length > kMaxCodeLength) return std::nullopt;
  return SourceCode{static_cast<uint32_t>(CByteReader(AsBytes(string->Data())).Unsigned(length)),
                    length};
}

WString ToText(const CPdfObject& value) {
  if (const auto name = value.AsName()) return Font_GlyphNameToText(*name);
  std::string bytes(value.AsNameOrString().value_or("").substr(0, 2 * kMaxTextLength));
  if (bytes.size() == 1) return Str_FromLatin1(bytes);
  if (bytes.size() % 2 != 0) bytes.push_back('\0');
  return Str_FromUtf16Bytes(AsBytes(bytes), ByteOrder::kBig);
}

// Whether the last value of data that ends within a section is whole: white space or a closing
// delimiter ends it.
bool EndsWhole(ByteSpan data) {
  const uint8_t last = data.empty() ? ' ' : data.back();
  return Pdf_IsWhiteSpace(last) ||
         std::string_view(")>]").find(static_cast<char>(last)) != std::string_view::npos;
}

// Of the operands of a section that the data ends within, those of its whole entries.
void KeepWholeEntries(ByteSpan data, size_t entry, CPdfArray* operands) {
  if (!operands->empty() && !EndsWhole(data)) operands->pop_back();
  operands->resize(operands->size() / entry * entry);
}

class CToUnicodeParser {
 public:
  explicit CToUnicodeParser(const ToUnicodeCallback& report) : report_(report) {}

  // Data that ends within a section gives its entries but for a last value that may be cut, and
  // the whole elements of a cut array of texts; it is damage, even where the stream decoded whole.
  ErrCode Parse(ByteSpan data) {
    CPdfLexer lexer(data);
    PdfToken token;
    std::string_view section;
    while (lexer.NextObject(&token) != kErrPdfEndOfData && !token.IsKeyword("endcmap")) {
      if (token.type == PdfToken::Type::kValue) {
        operands_.push_back(std::move(token.value));
        continue;
      }
      if (token.IsKeyword("beginbfchar")) declared_ = operands_.Get(0).AsInteger().value_or(0);
      if (token.IsKeyword("endbfchar")) ReadCharacters();
      if (token.IsKeyword("endbfrange")) ReadRanges();
      section = token.IsKeyword("beginbfchar")    ? "endbfchar"
                : token.IsKeyword("beginbfrange") ? "endbfrange"
                                                  : "";
      operands_.clear();
    }
    if (section.empty()) return faulty_ ? kErrEditFont : kOk;
    const bool is_ranges = section == "endbfrange";
    const size_t entry = is_ranges ? 3 : 2;
    CPdfArray* texts = operands_.empty() ? nullptr : operands_.back().AsArray();
    if (is_ranges && operands_.size() % entry == 0 && texts && !texts->empty() &&
        !EndsWhole(data)) {
      texts->pop_back();
    } else {
      KeepWholeEntries(data, entry, &operands_);
    }
    is_ranges ? ReadRanges() : ReadCharacters();
    return kWarnEditPartialFont;
  }

 private:
  void Report(SourceCode code, size_t step, WStringView text) {
    if (!text.empty()) report_(code.value + step, code.length, text);
  }

  void ReadCharacters() {
    for (size_t i = 0; i + 1 < operands_.size(); i += 2) {
      const auto code = ToCode(operands_[i]);
      const WString text = ToText(operands_[i + 1]);
      if (!code) {
        faulty_ = true;
      } else if (operands_.size() == 2 && declared_ > 1 && !text.empty()) {
        SpreadText(*code, text);
      } else {
        Report(*code, 0, text);
      }
    }
  }

  // A lone pair in a section that declares more stands for consecutive codes, a unit each.
  void SpreadText(SourceCode code, WStringView text) {
    const uint64_t codes_left = (uint64_t{1} << 8 * code.length) - code.value;
    const size_t count = std::min<uint64_t>(declared_, codes_left);
    WChar unit = 0;
    for (size_t i = 0, end = Admit(count) ? count : 0; i < end; ++i) {
      unit = i < text.size() ? text[i] : unit + 1;
      Report(code, i, {&unit, 1});
    }
  }

  void ReadRanges() {
    for (size_t i = 0; i + 2 < operands_.size(); i += 3) {
      const auto low = ToCode(operands_[i]);
      const auto high = ToCode(operands_[i + 1]);
      if (!low || !high || low->length != high->length) faulty_ = true;
      if (!low || !high || high->value < low->value) continue;
      const size_t count = size_t{high->value} - low->value + 1;
      if (Admit(count)) ReadRange(*low, count, operands_[i + 2]);
    }
  }

  void ReadRange(SourceCode low, size_t count, const CPdfObject& destination) {
    if (const CPdfArray* texts = destination.AsArray()) {
      for (size_t i = 0; i < std::min(count, texts->size()); ++i) {
        Report(low, i, ToText((*texts)[i]));
      }
      return;
    }
    if (!destination.AsString()) faulty_ = true;
    WString text = ToText(destination);
    for (size_t i = 0; i < count && !text.empty(); ++i, ++text.back()) Report(low, i, text);
  }

  bool Admit(size_t count) {
    const bool fits = count <= kFontCodeCount && expansion_ + count <= kMaxExpansion;
    if (fits) expansion_ += count;
    faulty_ = faulty_ || !fits;
    return fits;
  }

  const ToUnicodeCallback& report_;
  CPdfArray operands_;
  int64_t declared_ = 0;
  size_t expansion_ = 0;
  bool faulty_ = false;
};

// A CMap that uses another is read with it, as far as this depth.
constexpr int kMaxUsedCMaps = 8;

// Reads the code space of a CMap and the CMaps it uses, and reports the CIDs of its codes.
class CCMapReader {
 public:
  CCMapReader(CCodeSpace* space, const CidCallback& report, bool* vertical, std::string* predefined)
      : space_(*space), report_(report), vertical_(*vertical), predefined_(*predefined) {}

  ErrCode Read(const CPdfObject& encoding, int depth) {
    if (depth > kMaxUsedCMaps) return kOk;
    if (const auto name = encoding.AsName()) {
      if (const CCodeSpace* predefined = Font_FindPredefinedCodeSpace(*name)) {
        space_.Append(*predefined);
        vertical_ = name->ends_with("-V") || *name == "V";
        if (predefined_.empty()) predefined_ = *name;
      }
      return kOk;
    }
    CPdfIndirectObject* object = encoding.GetReference();
    if (!object) return kOk;
    RETURN_IF_FAILED(object->Load());
    const CPdfDictionary* dictionary = object->Dictionary();
    if (!object->Stream() || !dictionary) return kOk;
    if (dictionary->Has("UseCMap")) RETURN_IF_FAILED(Read(dictionary->Get("UseCMap"), depth + 1));
    Bytes data;
    const ErrCode read = object->Stream()->ReadAll(&data);
    RETURN_IF_FAILED(read);
    std::optional<int64_t> mode = dictionary->Get("WMode").AsInteger();
    const ErrCode parsed = Parse(data, depth, &mode);
    RETURN_IF_FAILED(parsed);
    // A CMap that says nothing of it writes as the one it uses.
    if (mode) vertical_ = *mode == 1;
    return read == kOk ? parsed : read;
  }

 private:
  // The operands of a section are kept to its end; elsewhere only the last two values, so that
  // "/WMode 1 def" is seen. Data that ends within a section gives its whole entries, and is
  // damage.
  ErrCode Parse(ByteSpan data, int depth, std::optional<int64_t>* mode) {
    CPdfLexer lexer(data);
    PdfToken token;
    CPdfArray operands;
    CPdfObject key;
    bool in_section = false;
    std::string_view section_end;
    while (lexer.NextObject(&token) != kErrPdfEndOfData && !token.IsKeyword("endcmap")) {
      if (token.type == PdfToken::Type::kValue) {
        if (!in_section && !operands.empty()) key = std::move(operands.back());
        if (!in_section) operands.clear();
        operands.push_back(std::move(token.value));
        continue;
      }
      if (token.IsKeyword("def") && key.AsName() == "WMode" && !operands.empty() && !*mode)
        *mode = operands.back().AsInteger();
      if (token.IsKeyword("usecmap") && !operands.empty())
        RETURN_IF_FAILED(Read(operands.back(), depth + 1));
      if (token.IsKeyword("endcodespacerange")) AddRanges(operands);
      if (token.IsKeyword("endcidrange")) ReportRanges(operands);
      if (token.IsKeyword("endcidchar")) ReportCharacters(operands);
      section_end = token.IsKeyword("begincodespacerange") ? "endcodespacerange"
                    : token.IsKeyword("begincidrange")     ? "endcidrange"
                    : token.IsKeyword("begincidchar")      ? "endcidchar"
                                                           : "";
      in_section = !section_end.empty();
      operands.clear();
      key = {};
    }
    if (!in_section) return kOk;
    const bool is_ranges = section_end == "endcidrange";
    KeepWholeEntries(data, is_ranges ? 3 : 2, &operands);
    if (is_ranges) {
      ReportRanges(operands);
    } else {
      section_end == "endcidchar" ? ReportCharacters(operands) : AddRanges(operands);
    }
    return kWarnEditPartialFont;
  }

  void AddRanges(const CPdfArray& operands) {
    for (size_t i = 0; i + 1 < operands.size(); i += 2) {
      const CPdfString* low = operands[i].AsString();
      const CPdfString* high = operands[i + 1].AsString();
      if (low && high) space_.Add(AsBytes(low->Data()), AsBytes(high->Data()));
    }
  }

  void ReportRanges(const CPdfArray& operands) {
    for (size_t i = 0; i + 2 < operands.size(); i += 3) {
      const auto low = ToCode(operands[i]);
      const auto high = ToCode(operands[i + 1]);
      const auto cid = operands[i + 2].AsInteger();
      if (!low || !high || !cid || *cid < 0 || high->value < low->value) continue;
      const size_t count = size_t{high->value} - low->value + 1;
      if (count > kFontCodeCount || expansion_ + count > kMaxExpansion) continue;
      expansion_ += count;
      for (uint32_t step = 0; step < count; ++step) {
        report_(low->value + step, low->length, static_cast<uint32_t>(*cid + step));
      }
    }
  }

  void ReportCharacters(const CPdfArray& operands) {
    for (size_t i = 0; i + 1 < operands.size(); i += 2) {
      const auto code = ToCode(operands[i]);
      const auto cid = operands[i + 1].AsInteger();
      if (code && cid && *cid >= 0) report_(code->value, code->length, static_cast<uint32_t>(*cid));
    }
  }

  CCodeSpace& space_;
  const CidCallback& report_;
  bool& vertical_;
  std::string& predefined_;
  size_t expansion_ = 0;
};

}  // namespace

ErrCode Edt_ReadCMap(const CPdfObject& encoding, CCodeSpace* space, const CidCallback& report,
                     bool* vertical, std::string* predefined) {
  *vertical = false;
  predefined->clear();
  return CCMapReader(space, report, vertical, predefined).Read(encoding, 0);
}

ErrCode Edt_ReadToUnicode(CPdfIndirectObject* stream, const ToUnicodeCallback& report) {
  RETURN_IF_FAILED(stream->Load());
  if (!stream->Stream()) return kErrEditFont;
  Bytes data;
  const ErrCode read = stream->Stream()->ReadAll(&data);
  RETURN_IF_FAILED(read);
  const ErrCode parsed = CToUnicodeParser(report).Parse(data);
  return read == kOk ? parsed : read;
}

ErrCode Edt_ReadCidWidths(const CPdfArray& groups,
                          const std::function<void(uint16_t cid, double width)>& report,
                          size_t values_per_cid) {
  constexpr int64_t kLastCid = kFontCodeCount - 1;
  const auto per_cid = static_cast<int64_t>(values_per_cid);
  ErrCode result = kOk;
  size_t expansion = 0;
  for (size_t i = 0; i + 1 < groups.size();) {
    const int64_t first = groups[i].AsInteger().value_or(-1);
    if (first < 0 || first > kLastCid) return kErrEditFont;
    const CPdfArray* widths = groups[i + 1].AsArray();
    const auto last =
        widths ? first + std::ssize(*widths) / per_cid - 1 : groups[i + 1].AsInteger();
    if (!last) return kErrEditFont;
    if (*last > kLastCid) result = kErrEditFont;
    for (int64_t cid = first; cid <= std::min(*last, kLastCid); ++cid) {
      if (++expansion > kMaxExpansion) return kErrEditFont;
      const CPdfObject& value =
          widths ? (*widths)[static_cast<size_t>((cid - first) * per_cid)] : groups.Get(i + 2);
      if (const auto width = value.AsNumber()) {
        report(static_cast<uint16_t>(cid), *width);
      } else {
        result = kErrEditFont;
      }
    }
    i += widths ? 2 : 2 + values_per_cid;
  }
  return result;
}
