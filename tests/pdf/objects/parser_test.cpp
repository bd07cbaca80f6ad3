#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "base/error_registry.h"
#include "base/filters/damage.h"
#include "base/filters/filter.h"
#include "base/filters/flate.h"
#include "base/io/file_stream.h"
#include "base/io/source_file.h"
#include "base/text/format.h"
#include "base/text/string_util.h"
#include "pdf/objects/content/operators.h"
#include "pdf/objects/model/page.h"
#include "pdf/objects/streams/data_store.h"
#include "pdf/objects/streams/pdf_stream.h"
#include "pdf/objects/streams/predictor.h"
#include "tests/pdf/objects/pdf_test_util.h"

namespace {

std::string Rewritten(std::string_view text) {
  const CPdfDocument empty;
  std::string result;
  CPdfValueWriter(&result, {}, {}).WriteValue(ParseValue(text, &empty), true);
  return result;
}

std::string Replaced(std::string text, std::string_view from, std::string_view to) {
  return text.replace(text.rfind(from), from.size(), to);
}

Bytes HexOf(ByteSpan bytes) {
  const std::string text = Str_ToHex(bytes);
  return Bytes(text.begin(), text.end());
}

// Bytes from a string of 0s and 1s, in which spaces part the codes; or the other way.
std::string Packed(std::string_view text) {
  std::string bits(text);
  std::erase(bits, ' ');
  std::string bytes((bits.size() + 7) / 8, '\0');
  for (size_t i = 0; i < bits.size(); ++i)
    if (bits[i] == '1') bytes[i / 8] = static_cast<char>(bytes[i / 8] | 0x80 >> i % 8);
  return bytes;
}

std::string BitsOf(std::string_view bytes) {
  std::string bits;
  for (const char c : bytes)
    for (int bit = 7; bit >= 0; --bit) bits += (static_cast<uint8_t>(c) >> bit & 1) ? '1' : '0';
  return bits;
}

std::string Repeated(std::string_view text, int count) {
  std::string result;
  while (count-- > 0) result += text;
  return result;
}

TEST(Lexer, ValuesSurviveReadingAndWriting) {
  const std::pair<const char*, const char*> cases[] = {
      {"[/A#42 /A#4 /a#20b]", "[/AB /A#234 /a#20b]"},
      {"(a(b)c\\101\\60\\\r\nx\\n)", "(a\\(b\\)cA0x\\n)"},
      {"[<48 65 6c> <4>]", "[(Hel) (@)]"},
      {"[-.5 + 1.2.3 0.00048828125 5000000000 595.276]",
       "[-0.5 0 1.2 0.3 0.00048828125 2147483647 595.276]"},
      {"<</Parent 7 0 R/Type/Page/W[1 7 0 R]/Odd", "<</W [1 null] /Type /Page /Parent null >>"},
  };
  for (const auto& [input, output] : cases) EXPECT_EQ(Rewritten(input), output);
}

TEST(Lexer, InlineImageEndsOnlyAtAFreeStandingEi) {
  CPdfLexer lexer(AsBytes("ID aEI bE\nEI Q"), {.inline_images = true});
  PdfToken token;
  ASSERT_OK(lexer.NextObject(&token));
  EXPECT_EQ(token.text, "aEI bE\n");
  ASSERT_OK(lexer.NextObject(&token));
  EXPECT_EQ(Pdf_LookupOperator(token.text), PdfOperatorCode::kRestore);
}

// Data whose length the dictionary does not tell, or that no "EI" follows at that length, ends
// before the first free-standing "EI", with the white space before it.
TEST(Lexer, InlineImageDataIsAsLongAsItsDictionarySaysWhereThatIsKnown) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"BI /W 4 /H 1 /BPC 8 /CS /G ID a EI EI Q", "a EI"},
      {"BI /IM true /W 16 /H 2 ID a EI EI Q", "a EI"},
      {"BI /W 2 /H 1 /BPC 8 /CS [/DeviceN [/A /B] /G 1 0 R] ID a EI EI Q", "a EI"},
      {"BI /W 2 /H 1 /BPC 8 /CS /G /F [/AHx] ID 6 1>EI Q", "6 1>"},
      {"BI /W 1 /H 1 /BPC 8 /CS /G /F /A85 ID a EI ~>\nEI Q", "a EI ~>"},
      {"BI /W 3 /H 1 /BPC 8 /CS /G /F /RL ID \2 EI\200 EI Q", "\2 EI\200"},
      {"BI /W 4 /H 1 /BPC 8 /CS /Cs1 ID a EI Q", "a "},
      {"BI /W 99999999999 /H 99999999999 /BPC 16 /CS /CMYK ID a EI Q", "a "},
      {"BI /W 100 /H 1 /BPC 8 /CS /G ID ab EI Q", "ab "},
      {"BI /W 1 /H 1 /BPC 8 /CS /G ID abc EI Q", "abc "},
      {"BI /W 1 /H 1 /BPC 8 /CS /G ID aEIx EI Q", "aEIx "},
      {"BI /W 1 /H 1 /BPC 8 /CS /G /F /Fl ID x EI Q", "x "},
      {"BI /W 1 /H 1 /BPC 8 /CS /G /F /DCT ID \377\330\377\376 EI Q", "\377\330\377\376 "},
      {"BI /W 2 /H 1 /BPC 8 /CS /CS0 ID a EI Q EI Q", "a EI Q"},
      {"BI /W 2 /H 1 /BPC 8 /CS /Pattern0 ID a EI Q EI Q", "a "},
      {"BI /W 1 /H 1 /BPC 8 /CS /G /F /LZW ID x EI Q", "x "},
      {"BI /W 1 /H 1 /IM true /F /CCF /DP <</EndOfBlock false>> ID x EI Q", "x "},
      {"BI /W 1 /H 1 /IM true /F /CCF /DP <</Columns 0 /Rows 1>> ID x EI Q", "x "},
  };
  // 9-bit codes that read " EI " and end with the end code; then two-dimensional fax rows, the
  // second of which reads " EI " and the end of block; and a one-dimensional row that does.
  const std::string lzw = Packed(Repeated("001100001", 32) + BitsOf(" EI (") + "00001");
  const std::string rows =
      "001 00101001 0000100" + Repeated("001 00111 0000100 ", 3) + "1 " + BitsOf(" EI ") + "11 111";
  const std::string g4 = Packed(rows + Repeated("000000000001", 2)), g4_rows = Packed(rows);
  const std::string more[][2] = {
      {"BI /W 37 /H 1 /BPC 8 /CS /G /F /LZW ID " + lzw + " EI Q", lzw},
      {"BI /W 37 /H 1 /BPC 8 /CS /G /F [/LZW] /DP [<</EarlyChange 0>>] ID " + lzw + "\nEI Q", lzw},
      {"BI /W 128 /H 2 /IM true /F /CCF /DP <</K -1 /Columns 128>> ID " + g4 + " EI Q", g4},
      {"BI /W 128 /H 2 /IM true /F /CCF /DP <</K -1 /Columns 128 /Rows 2 /EndOfBlock false>> "
       "ID " +
           g4_rows + " EI Q",
       g4_rows},
      {"BI /W 102 /H 1 /IM true /F /CCF /DP <</Columns 102 /Rows 1 /EncodedByteAlign true "
       "/EndOfBlock false>> ID  EI  EI Q",
       " EI "},
  };
  std::vector<std::pair<std::string_view, std::string_view>> all(std::begin(cases),
                                                                 std::end(cases));
  for (const auto& [content, data] : more) all.emplace_back(content, data);
  const PdfNamedSpaceComponents named = [](std::string_view name) -> std::optional<size_t> {
    if (name == "CS0") return 3;
    if (name == "Pattern0") return 0;
    return std::nullopt;
  };
  for (const auto& [content, data] : all) {
    CPdfLexer lexer(AsBytes(content), {.inline_images = true, .named_color_spaces = named});
    PdfToken token;
    while (Err_Succeeded(lexer.NextObject(&token)) && token.type != PdfToken::Type::kInlineImage) {
    }
    EXPECT_EQ(token.text, data) << content;
    ASSERT_OK(lexer.NextObject(&token));
    EXPECT_EQ(Pdf_LookupOperator(token.text), PdfOperatorCode::kRestore) << content;
  }
}

TEST(Reader, TheNewestEntryWinsAlsoWhenItIsFree) {
  std::string file = BuildOnePagePdf("", {"(old)", "(deleted)", "4 0 R"});
  const size_t first_table = file.find("xref"), object = file.size();
  file += "4 0 obj (new) endobj\n";
  file +=
      Str_FormatA("xref\n4 2\n%010d 00000 n \n0000000000 00001 f \ntrailer<</Prev %d>>startxref %d",
                  object, first_table, file.size());
  CPdfDocument document;
  ASSERT_OK(OpenText(&document, file));
  EXPECT_EQ(ParseValue("[6 0 R]", &document).AsArray()->front().AsNameOrString(), "new");
  EXPECT_EQ(document.GetObject(5), nullptr);
}

TEST(Reader, HostileFilesEndWithAnError) {
  const std::string plain = BuildOnePagePdf("", {});
  const auto with_content = [](const std::string& object) {
    return BuildOnePagePdf("/Contents 4 0 R", {object});
  };
  const std::pair<std::string, ErrCode> cases[] = {
      {Replaced(plain, "/Root", Str_FormatA("/Prev %d/Root", plain.find("xref"))), kErrPdfBadXref},
      {Replaced(plain, "xref\n0 4", "xref\n0 2147483648"), kErrPdfBadXref},
      {plain + std::string(9000, ' '), kErrPdfXrefNotFound},
      {Replaced(plain, "Kids[3", "Kids[2"), kErrPdfBadStructure},
      {Replaced(plain, "3 0 obj", "9 0 obj"), kErrPdfBadStructure},
      {with_content(std::string(100000, '[')), kErrPdfBadStructure},
      {BuildOnePagePdf("", {}, "/Encrypt<</Filter/Standard/V 5/R 6/Length 256>>"), kErrPdfAes256},
      {BuildOnePagePdf("", {}, "/Encrypt<</Filter/Standard/V 4/R 5>>"), kErrPdfAes256},
      {BuildOnePagePdf("", {}, "/Encrypt<</Filter/Other/V 5/R 6/Length 256>>"),
       kErrPdfUnknownCryptFilter},
  };
  for (const auto& [file, expected] : cases) {
    CPdfDocument document;
    std::vector<CPdfIndirectObject*> pages;
    std::string saved;
    ErrCode code = OpenText(&document, file);
    if (code == kOk) code = document.CollectPages(&pages);
    if (code == kOk) code = SaveText(&document, 0x14, &saved);
    EXPECT_CODE(code, expected) << file.substr(0, 400);
  }
  CPdfDocument document;
  ASSERT_OK(OpenText(&document, with_content(std::string(201, '[') + std::string(201, ']'))));
  EXPECT_CODE(document.GetObject(4)->Load(), kErrPdfBadStructure);
  EXPECT_EQ(Err_GetSubject(kErrPdfBadStructure),
            "arrays and dictionaries are nested more than 200 deep");
}

// A run that opens a file again finds its table and trailer as it first read them, where the file
// is unchanged; one written over since with its size and times kept is read again, and refused.
TEST(Reader, TakesTheTableOfAFileUnchangedSinceItWasReadAndReadsAChangedOneAgain) {
  const std::string file = BuildOnePagePdf("", {"(first)"}, "/Info 4 0 R");
  CTempFolder folder;
  const WString path = folder.Write("a.pdf", AsBytes(file));
  const auto open = [&](CPdfDocument* document) {
    auto stream = std::make_unique<CFileStream>();
    RETURN_IF_FAILED(stream->OpenForReading(path).Code());
    return document->Open(std::move(stream));
  };
  const CSourceFile::Run run;
  const CSourceFile::Finding* found = nullptr;
  {
    CPdfDocument first;
    ASSERT_OK(open(&first));
    found = CSourceFile::Of(path)->Kept().get();
    ASSERT_NE(found, nullptr);
  }
  {
    CPdfDocument again;
    ASSERT_OK(open(&again));
    EXPECT_EQ(CSourceFile::Of(path)->Kept().get(), found);
    EXPECT_EQ(again.Trailer().Get("Info").AsNameOrString(), "first");
    ASSERT_NE(again.Catalog(), nullptr);
    EXPECT_EQ(again.Catalog()->Get("Pages").AsDictionary()->Get("Count").AsInteger(), 1);
  }
  const std::filesystem::path name(path);
  const auto written = std::filesystem::last_write_time(name);
  std::ofstream(name, std::ios::binary | std::ios::trunc) << Replaced(file, "(first)", "(other)");
  std::filesystem::last_write_time(name, written);
  CPdfDocument changed;
  EXPECT_CODE(open(&changed), kErrFileChanged);
  EXPECT_EQ(CSourceFile::Of(path)->Kept(), nullptr);
}

// Nodes numbered from 0, each the Parent of the one before it; the last has `top` and its Parent
// is node `back` when that is set.
std::vector<CPdfIndirectObject*> ParentChain(CPdfDocument* document, size_t count,
                                             std::string_view top, int back = -1) {
  std::vector<CPdfIndirectObject*> nodes;
  for (size_t i = 0; i < count; ++i) nodes.push_back(document->NewObject(CPdfDictionary()));
  for (size_t i = 0; i + 1 < count; ++i)
    nodes[i]->Dictionary()->SetReference("Parent", nodes[i + 1]);
  if (!top.empty()) nodes.back()->Dictionary()->Set(top, CPdfObject::Integer(90));
  if (back >= 0) nodes.back()->Dictionary()->SetReference("Parent", nodes[back]);
  return nodes;
}

TEST(Page, InheritsThroughATreeOfAnyDepthAndEndsAParentLoop) {
  CPdfDocument document;
  const auto deep = ParentChain(&document, 5000, "Rotate");
  int degrees = 0;
  EXPECT_OK(CPdfPage(*deep.front()->Dictionary()).GetRotate(&degrees));
  EXPECT_EQ(degrees, 90);
  EXPECT_EQ(Pdf_GetLineage(deep.front()->Dictionary()).size(), 5000U);

  for (const int back : {0, 1, 2, 700}) {
    const auto looped = ParentChain(&document, 1000, "", back);
    EXPECT_TRUE(CPdfPage(*looped.front()->Dictionary()).FindInherited("Rotate").IsNull());
    EXPECT_EQ(Pdf_GetLineage(looped.front()->Dictionary()).size(), 1000U);
  }
}

TEST(Reader, OffsetsCountFromAHeaderBehindOtherBytes) {
  const std::string plain = BuildOnePagePdf("/Contents 4 0 R", {StreamObject("", "q Q")});
  const std::string mail = "From: a@example.com\r\nContent-Type: application/pdf\r\n\r\n";
  const struct {
    std::string file;
    ErrCode expected;
    int version;
  } cases[] = {
      {mail + plain, kOk, 4},
      // Offsets that count from the start of the file still do.
      {std::string(plain).replace(0, 9, "x%PDF-1.6"), kOk, 6},
      // A stray header line, or the cut-off start of another file, at byte 0.
      {"%PDF-1.5\n" + plain, kOk, 4},
      {plain.substr(0, 120) + plain, kOk, 4},
      {mail + Replaced(plain, "xref\n0 5", "xref\n0 x"), kErrPdfBadXref, 0},
      {std::string(1100, '\n') + plain, kErrPdfBadXref, 0},
  };
  for (const auto& [file, expected, version] : cases) {
    CPdfDocument document;
    ASSERT_CODE(OpenText(&document, file), expected) << file.substr(0, 100);
    if (expected != kOk) continue;
    int minor = 0;
    Bytes content;
    EXPECT_OK(document.GetVersion(&minor));
    EXPECT_EQ(minor, version);
    ASSERT_OK(document.GetObject(4)->Load());
    EXPECT_OK(document.GetObject(4)->Stream()->ReadAll(&content));
    EXPECT_EQ(AsText(content), "q Q");
  }
}

TEST(Streams, DataRunsToItsEndstreamWhereTheLengthLies) {
  const std::pair<std::string, std::string> cases[] = {
      {"<</Length 3>>stream\n" + std::string(99, 'q') + "\nendstream", std::string(99, 'q')},
      {"<</Length 99>>stream\r\nq Q\r\nendstream", "q Q"},
      {"<</Length 0>>stream\nq Q\rendstream", "q Q"},
      {"<</Length 4 0 R>>stream\nq Q\nendstream", "q Q"},
      {"<</Length 8 0 R>>stream\nq Q\nendstream", "q Q"},
      {"<</Length(3)>>stream\nq Q\nendstream", "q Q"},
      {"<</Length 2>>stream\nq Q\nendobj", "q Q"},
      // A Length that takes in the keyword, whatever line end stands before it.
      {"<</Length 13>>stream\nq Q\nendstream", "q Q"},
      {"<</Length 14>>stream\nq Q\r\nendstream ", "q Q"},
      {"<</Length 12>>stream\nq Qendstream", "q Q"},
      // The keywords may stand in the data, but only the last is followed by "endobj"; and where
      // neither ends the object, the next object's header stops the search.
      {"<</Length 3>>stream\n(endobj endstream) Tj\nendstream", "(endobj endstream) Tj"},
      {"<</Length 3>>stream\n(see 5 0 obj) Tj\nendstream", "(see 5 0 obj) Tj"},
      {"<</Length 2>>stream\nq Q\nendobj\n5 0 obj\n<</Length 3>>stream\nabc\nendstream", "q Q"},
      // A Length that "endstream" follows holds, though the data holds the keyword too.
      {"<</Length 13>>stream\nendstream q Q\r\n\r\nendstream", "endstream q Q"},
      {"<</Length 5>>stream\n" + std::string(200000, ' ') + "q Q\nendstream",
       std::string(200000, ' ') + "q Q"},
  };
  for (const auto& [object, data] : cases) {
    CPdfDocument document;
    ASSERT_OK(OpenText(&document, BuildOnePagePdf("/Contents 4 0 R", {object})));
    ASSERT_OK(document.GetObject(4)->Load());
    Bytes content;
    EXPECT_OK(document.GetObject(4)->Stream()->ReadAll(&content));
    EXPECT_EQ(AsText(content), data) << object.substr(0, 40);
    std::string saved;
    ASSERT_OK(SaveText(&document, 0x14, &saved));
    EXPECT_THAT(saved, testing::HasSubstr(Str_FormatA("/Length %d\n>>\nstream\r\n", data.size())));
  }
}

TEST(Streams, PredictorsAreUndone) {
  const struct {
    PdfPredictorParams params;
    const char* input;
    const char* output;
  } cases[] = {{{2, 1, 4, 4}, "1234", "136A"},
               {{2, 1, 16, 2}, "01FF0002", "01FF0201"},
               {{12, 1, 8, 2}, "020102 0C0101", "0102 0203"}};
  for (const auto& test : cases) {
    Bytes output;
    EXPECT_OK(Pdf_DecodePredictor(FromHex(test.input), test.params, &output));
    EXPECT_EQ(output, FromHex(test.output));
  }
  // A last row cut short is decoded as far as it goes; a row of no filter type is taken as it
  // stands, and named.
  const std::tuple<const char*, const char*, ErrCode> short_or_damaged[] = {
      {"020102 0C01", "0102 02", kOk}, {"020102 0701 01", "0102 0101", kWarnDataDamaged}};
  for (const auto& [input, kept, code] : short_or_damaged) {
    Bytes output;
    EXPECT_CODE(Pdf_DecodePredictor(FromHex(input), {12, 1, 8, 2}, &output), code);
    EXPECT_EQ(output, FromHex(kept));
  }
  Bytes output;
  EXPECT_CODE(Pdf_DecodePredictor(FromHex("00"), {12, 1, 8, 0}, &output), kErrPdfBadDecodeParms);
}

// Data that gives every sample its picture takes is whole, whatever it lacks after them (an LZW
// end code, a Flate checksum); where what it should give is not known, or it gives less, it is
// damaged.
TEST(Streams, DataThatGivesEverySampleIsWholeWithoutItsEnd) {
  const Bytes samples = FromHex("00010203");
  Bytes flate;
  ASSERT_OK(Flt_FlateEncode(samples, &flate));
  flate.resize(flate.size() - 4);
  const Bytes lzw = FromHex("800000202018");  // the codes of the samples, and no end code
  for (const auto& [kind, coded] :
       {std::pair(PdfFilterKind::kLzw, lzw), {PdfFilterKind::kFlate, flate}}) {
    const std::pair<size_t, ErrCode> kCases[] = {
        {4, kOk}, {0, kWarnDataDamaged}, {5, kWarnDataDamaged}};
    for (const auto& [needed, code] : kCases) {
      Bytes output;
      EXPECT_CODE(Pdf_DecodeFilter({kind}, coded, &output, nullptr, {.bytes = needed}), code)
          << needed;
      EXPECT_EQ(output, samples);
    }
  }
}

// Data that ends early stays as it stands, with a warning, whether its filters are undone to be
// compressed again or, Flate, are kept and only read through; a picture's data that gives every
// sample is whole, whatever the filter before the last lacks after them.
TEST(Streams, RecompressingKeepsDataThatEndsEarlyAndNamesIt) {
  using enum PdfFilterKind;
  const Bytes samples = FromHex("01234567");
  const ByteSpan text = AsBytes("01234567");
  Bytes flate, text_flate;
  ASSERT_OK(Flt_FlateEncode(samples, &flate));
  ASSERT_OK(Flt_FlateEncode(text, &text_flate));
  const Bytes cut(flate.begin(), flate.begin() + 3);
  const Bytes unchecked(flate.begin(), flate.end() - 4);
  const Bytes text_unchecked(text_flate.begin(), text_flate.end() - 4);
  // A clear code and the codes of "01234567", with no end code.
  const std::string lzw_text = Packed(
      "100000000 000110000 000110001 000110010 000110011 000110100 000110101 000110110 000110111");
  const Bytes lzw_unended(lzw_text.begin(), lzw_text.end());
  const struct {
    std::vector<PdfFilterKind> filters;
    Bytes data;
    size_t needed;
    bool is_whole;
    std::vector<PdfFilterKind> after;
  } kCases[] = {
      {{kFlate}, flate, 0, true, {kFlate}},
      {{kFlate}, cut, 0, false, {kFlate}},
      {{kFlate}, cut, 4, false, {kFlate}},
      {{kFlate}, unchecked, 0, false, {kFlate}},
      {{kFlate}, unchecked, 4, true, {kFlate}},
      {{kFlate, kAsciiHex}, text_unchecked, 4, true, {kFlate, kAsciiHex}},
      {{kFlate, kAsciiHex}, text_unchecked, 0, false, {kFlate, kAsciiHex}},
      {{kAsciiHex, kFlate}, HexOf(cut), 0, false, {kAsciiHex, kFlate}},
      {{kAsciiHex, kFlate}, HexOf(unchecked), 4, true, {kFlate}},
      {{kLzw, kAsciiHex}, lzw_unended, 4, true, {kFlate}},
      {{kLzw, kAsciiHex}, lzw_unended, 0, false, {kLzw, kAsciiHex}},
  };
  for (const auto& [filters, data, needed, is_whole, after] : kCases) {
    const std::string name = Str_ToHex(data) + " needing " + std::to_string(needed);
    CPdfDataStore store;
    CPdfStream stream(&store);
    PdfFilterList list;
    for (const PdfFilterKind kind : filters) list.push_back({kind});
    ASSERT_OK(stream.SetEncodedData(data, list));
    const ErrCode code = stream.Recompress({.bytes = needed});
    EXPECT_EQ(code == kOk, is_whole) << name;
    if (!is_whole) {
      EXPECT_TRUE(Err_IsWarning(code) || code == kErrDataDamaged) << name;
    }
    std::vector<PdfFilterKind> kinds;
    for (const PdfFilterRecord& filter : stream.Filters()) kinds.push_back(filter.kind);
    EXPECT_EQ(kinds, after) << name;
    Bytes encoded, decoded;
    ASSERT_OK(stream.ReadEncoded(&encoded));
    if (kinds == filters) {
      EXPECT_EQ(encoded, data) << name;
    }
    if (is_whole) {
      EXPECT_EQ(stream.Recompress({.bytes = needed}), kOk) << name;
      stream.ReadAll(&decoded);
      EXPECT_EQ(Bytes(decoded.begin(), decoded.begin() + std::min<size_t>(decoded.size(), 4)),
                samples)
          << name;
    }
  }
}

TEST(Streams, RecompressingStripsOnlyWhatInflates) {
  CPdfDocument document;
  ASSERT_OK(
      OpenText(&document,
               BuildOnePagePdf(
                   "/A 4 0 R/B 5 0 R/C 6 0 R",
                   {StreamObject("/Filter[/AHx/DCT]/DP[null<</ColorTransform 0>>]", "6162>"),
                    StreamObject("/Filter/AHx", "6162>"),
                    StreamObject("/Filter/JBIG2Decode/DecodeParms<</JBIG2Globals 6 0 R>>", "x")})));
  for (const int number : {4, 5, 6}) {
    ASSERT_OK(document.GetObject(number)->Load());
    ASSERT_OK(document.GetObject(number)->Stream()->Recompress());
  }
  Bytes data;
  EXPECT_TRUE(Err_Failed(document.GetObject(6)->Stream()->ReadAll(&data)));
  std::string saved;
  ASSERT_OK(SaveText(&document, 0x14, &saved));
  EXPECT_THAT(
      saved,
      testing::HasSubstr(
          "/Filter /DCTDecode\n/Length 2\n/DecodeParms <</ColorTransform 0 >>\n>>\nstream\r\nab"));
  EXPECT_THAT(saved, testing::HasSubstr("/Filter /FlateDecode"));
}

TEST(Streams, FiltersThatWeCannotUndoAreCopiedAsTheyStand) {
  CPdfDocument document;
  ASSERT_OK(OpenText(
      &document,
      BuildOnePagePdf("/A[4 0 R 5 0 R 6 0 R]",
                      {StreamObject("/Filter/Potato/DecodeParms<</Spice 3>>", "one"),
                       StreamObject("/Filter 7 0 R", "two"),
                       StreamObject("/Filter[/AHx/Fl]/DP[null null null]", "six"), "/Turnip"})));
  const std::pair<ErrCode, const char*> failures[] = {{kErrPdfUnsupportedFilter, "/Potato"},
                                                      {kErrPdfUnsupportedFilter, "/Turnip"},
                                                      {kErrPdfBadDecodeParms, "[/AHx /Fl]"}};
  for (int number = 4; number <= 6; ++number) {
    ASSERT_OK(document.GetObject(number)->Load());
    CPdfStream& stream = *document.GetObject(number)->Stream();
    EXPECT_OK(stream.Recompress());
    Bytes data;
    const auto [code, subject] = failures[number - 4];
    EXPECT_CODE(stream.ReadAll(&data), code);
    EXPECT_EQ(Err_GetSubject(code), subject);
    EXPECT_CODE(stream.Encode({PdfFilterKind::kFlate}), code);
  }
  std::string saved;
  ASSERT_OK(SaveText(&document, 0x14, &saved));
  for (const char* kept :
       {"/Filter /Potato\n/Length 3\n/DecodeParms <</Spice 3 >>\n>>\nstream\r\none",
        "/Filter /Turnip\n/Length 3\n>>\nstream\r\ntwo",
        "/Filter [/AHx /Fl]\n/Length 3\n/DecodeParms [null null null]\n>>"})
    EXPECT_THAT(saved, testing::HasSubstr(kept));
}

}  // namespace
