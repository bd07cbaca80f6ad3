#include "pdf/writer/resources/font.h"

#include "pdf/fonts/font_streams.h"
#include "pdf/writer/output/numbers.h"
#include "pdf/writer/output/serializer.h"

namespace {

constexpr uint32_t kSymbolicFlag = 0x04;
constexpr uint32_t kNonsymbolicFlag = 0x20;
constexpr int kWidthsPerLine = 16;

class CSerializerFontOutput final : public CFontOutput {
 public:
  explicit CSerializerFontOutput(CPdfSerializer& serializer) : serializer_(serializer) {}

  ErrCode WriteFontStream(std::string_view entries, ByteSpan data, int* object_number) override {
    *object_number = serializer_.NewObjectNumber();
    serializer_.BeginObject(*object_number, PdfObjectKind::kStream);
    if (!entries.empty()) serializer_.WriteLine(entries);
    return serializer_.EndFlateStream(data);
  }

 private:
  CPdfSerializer& serializer_;
};

}  // namespace

CPdfFont::CPdfFont(std::shared_ptr<const CFontProgram> program, int first_id,
                   const PdfFontOptions& options)
    : program_(std::move(program)),
      first_id_(first_id),
      options_(options),
      dictionaries_{{*this, &CPdfFont::WriteDictionary, FontForm::kOneByte},
                    {*this, &CPdfFont::WriteDictionary, FontForm::kTwoByte}},
      files_{{*this, &CPdfFont::WriteFile, FontForm::kOneByte},
             {*this, &CPdfFont::WriteFile, FontForm::kTwoByte}} {}

void CPdfFont::MarkUsed(std::span<const FontCode> codes) {
  for (const FontCode& code : codes) {
    FontCodes& used = code.form == FontForm::kOneByte ? usage_.one_byte : usage_.two_byte;
    used.try_emplace(code.code, code.character);
  }
}

// Text in both forms embeds both, so that the letters of one line do not come from two fonts.
bool CPdfFont::IsEmbedded(FontForm form) const {
  return options_.embed || form == FontForm::kTwoByte || !usage_.two_byte.empty() ||
         Info().encoding.empty();
}

std::string CPdfFont::BaseName(FontForm form) const {
  const bool tagged = IsEmbedded(form) && IsSubset();
  return (tagged ? Font_MakeSubsetTag(Info(), usage_) : "") + Pdf_EscapeName(Info().name);
}

CPdfFont::Piece& CPdfFont::File(FontForm form) {
  return files_[Info().kind == FontKind::kTrueType ? 0 : IndexOf(form)];
}

ErrCode CPdfFont::WriteFile(CPdfSerializer& serializer, FontForm form) {
  CSerializerFontOutput output(serializer);
  int number = 0;
  RETURN_IF_FAILED(program_->WriteProgram(output, form, usage_, IsSubset(), &number));
  serializer.ShareNumber(File(form), number);
  return kOk;
}

ErrCode CPdfFont::WriteDescriptor(CPdfSerializer& serializer, FontForm form, int number) {
  if (IsEmbedded(form)) RETURN_IF_FAILED(serializer.WriteOnce(File(form)));
  const FontInfo& info = Info();
  const uint32_t flags =
      info.encoding.empty() ? (info.flags & ~kNonsymbolicFlag) | kSymbolicFlag : info.flags;

  serializer.BeginObject(number, PdfObjectKind::kDictionary);
  serializer.PrintLine("/Type /FontDescriptor\n/FontName /%s\n/Flags %d", BaseName(form), flags);
  serializer.PrintLine("/FontBBox [%d %d %d %d]", info.left, info.bottom, info.right, info.top);
  serializer.PrintLine("/MissingWidth %d\n/StemH %d\n/StemV %d\n/ItalicAngle %s",
                       info.missing_width, info.stem_h, info.stem_v,
                       Fmt_ShortReal(info.italic_angle / 10.0));
  serializer.PrintLine("/CapHeight %d\n/XHeight %d\n/Ascent %d\n/Descent %d", info.cap_height,
                       info.x_height, info.ascent, info.descent);
  serializer.PrintLine("/Leading %d\n/MaxWidth %d\n/AvgWidth %d", info.leading, info.max_width,
                       info.average_width);
  if (IsEmbedded(form)) {
    serializer.PrintLine("/FontFile%d %d 0 R", info.kind == FontKind::kTrueType ? 2 : 3,
                         serializer.NumberOf(File(form)));
  }
  return serializer.EndObject();
}

ErrCode CPdfFont::WriteDictionary(CPdfSerializer& serializer, FontForm form) {
  const bool simple = form == FontForm::kOneByte;
  const int descriptor = serializer.NewObjectNumber();
  RETURN_IF_FAILED(WriteDescriptor(serializer, form, descriptor));

  int to_unicode = 0;
  if (!simple || Info().encoding.empty() || options_.to_unicode) {
    CSerializerFontOutput output(serializer);
    RETURN_IF_FAILED(Font_WriteToUnicodeCMap(
        output, form, simple ? usage_.one_byte : usage_.two_byte, &to_unicode));
  }

  serializer.BeginObject(serializer.NumberOf(Dictionary(form)), PdfObjectKind::kDictionary);
  serializer.WriteLine("/Type /Font");
  if (simple) {
    WriteSimpleEntries(serializer, descriptor);
  } else {
    WriteType0Entries(serializer, descriptor);
  }
  if (to_unicode != 0) serializer.PrintLine("/ToUnicode %d 0 R", to_unicode);
  return serializer.EndObject();
}

void CPdfFont::WriteSimpleEntries(CPdfSerializer& serializer, int descriptor) const {
  // A form is among a content's resources only when it was drawn with.
  const FontCodes& used = usage_.one_byte;
  const uint16_t first = used.begin()->first;
  const uint16_t last = used.rbegin()->first;
  serializer.PrintLine("/Subtype /%s\n/BaseFont /%s\n/FirstChar %d\n/LastChar %d",
                       Info().kind == FontKind::kTrueType ? "TrueType" : "Type1",
                       BaseName(FontForm::kOneByte), first, last);
  if (!Info().encoding.empty()) serializer.PrintLine("/Encoding /%s", Info().encoding);
  serializer.Printf("/FontDescriptor %d 0 R\n/Widths [", descriptor);
  for (uint16_t code = first; code <= last; ++code) {
    serializer.Printf("%s%d", (code - first + 2) % kWidthsPerLine == 0 ? "\n" : " ",
                      used.contains(code) ? program_->CodeWidth(FontForm::kOneByte, code) : 0);
  }
  serializer.WriteLine("]");
}

void CPdfFont::WriteType0Entries(CPdfSerializer& serializer, int descriptor) const {
  const bool true_type = Info().kind == FontKind::kTrueType;
  const std::string name = BaseName(FontForm::kTwoByte);
  serializer.PrintLine("/Subtype /Type0\n/BaseFont /%s\n/Encoding /Identity-H", name);
  serializer.PrintLine("/DescendantFonts [<<\n/Type /Font\n/Subtype /CIDFontType%d\n/BaseFont /%s",
                       true_type ? 2 : 0, name);
  if (true_type) serializer.WriteLine("/CIDToGIDMap /Identity");
  serializer.PrintLine("/FontDescriptor %d 0 R\n/CIDSystemInfo <<", descriptor);
  serializer.WriteTextEntry("/Registry", W("PDFQV30"));
  serializer.WriteTextEntry("/Ordering", W("Indentity0"));
  serializer.WriteLine("/Supplement 0 >>");
  WriteCidWidths(serializer);
  serializer.WriteLine("/DW 1000\n>>]");
}

void CPdfFont::WriteCidWidths(CPdfSerializer& serializer) const {
  const FontCodes& used = usage_.two_byte;
  serializer.WriteText("/W [");
  for (auto entry = used.begin(); entry != used.end();) {
    int code = entry->first;
    serializer.Printf("%d [", code);
    for (const char* gap = ""; entry != used.end() && entry->first == code; ++entry, ++code) {
      serializer.Printf("%s%d", gap, program_->CodeWidth(FontForm::kTwoByte, entry->first));
      gap = " ";
    }
    serializer.WriteLine("]");
  }
  serializer.WriteLine("]");
}
