#include <cmath>

#include "pdf/writer/annotations/link_annotation.h"
#include "pdf/writer/annotations/url_detector.h"
#include "tests/pdf/writer/writer_test.h"

namespace {

TEST(WriterNumbers, RealsAreCutAndClamped) {
  const std::tuple<double, const char*, const char*> cases[] = {{612, "612", "612"},
                                                                {2.3, "2.299", "2.299"},
                                                                {1.05, "1.05", "1.05"},
                                                                {-0.25, "-0.25", "-.25"},
                                                                {0.0123456, "0.0123", ".012"},
                                                                {0.0001234, "0.000123", "0"},
                                                                {1.0 / 65536, "0.000015", "0"},
                                                                {-0.00001, "0", "0"},
                                                                {40000, "32767", "32767"},
                                                                {-32768, "-32768", "-32768"},
                                                                {-32768.5, "-32767", "-32767"},
                                                                {std::nan(""), "0", "0"}};
  for (const auto& [value, full, brief] : cases) {
    EXPECT_EQ(Fmt_Real(value), full);
    EXPECT_EQ(Fmt_ShortReal(value), brief);
  }
}

TEST(WriterSyntax, StringsNamesDatesAndFilters) {
  CPdfOutStream out;
  out.WriteLiteral("a(b)\\\r\t\xE9");
  out.WriteLiteral("\t\xE9", true);
  EXPECT_EQ(out.Text(), "(a\\(b\\)\\\\\\r\t\xE9)(\\011\\351)");
  EXPECT_EQ(Pdf_EscapeName("My Key/#"), "My#20Key#2F#23");
  EXPECT_TRUE(Fmt_PdfDate({2006, 3, 15, 14, 5, 9, 330}) == W("D:20060315140509-05'30'"));
  EXPECT_EQ(
      Flt_WriteFilterEntry({{FilterKind::kCcittG4, 1700}, {FilterKind::kFlate}}),
      "/Filter [/FlateDecode /CCITTFaxDecode]\n/DecodeParms [null <</K -1 /Columns 1700>>]\n");
  EXPECT_EQ(Wrt_WriteDestination({PdfDestinationKind::kXyz, {72, 720, 150}}), "/XYZ 72 720 1.5");
  EXPECT_TRUE(CPdfLinkAnnotation::MakeFileSpec(W("C:\\dir\\\\a.pdf")) == W("/C/dir/a.pdf"));
}

TEST(UrlDetector, FindsTheFirstAddress) {
  const std::tuple<std::string_view, const char*, const char*> cases[] = {
      {"see www.a.org/b, then", "www.a.org/b", "http://www.a.org/b"},
      {"to Ann.B@c.org.", "Ann.B@c.org", "mailto:Ann.B@c.org"},
      {"MAILTO:Ann@c.org", "MAILTO:Ann@c.org", "mailto:Ann@c.org"},
      {"HTTPS://A.org/?x=1&y=2", "HTTPS://A.org/?x=1&y=2", "https://A.org/?x=1&y=2"},
      {"\"http://a.org\"", "http://a.org", "http://a.org"},
      {"(http://a.org/x)", "http://a.org/x", "http://a.org/x"},
      {"(http://a.org/x_(y)", "http://a.org/x_(y)", "http://a.org/x_(y)"},
      {"ftp://u:p@h.org", "ftp://u:p@h.org", "ftp://u:p@h.org"},
      // The punctuation that ends a sentence is none of the address.
      {"see http://example.com/docs.", "http://example.com/docs", "http://example.com/docs"},
      {"is it http://a.org/x?", "http://a.org/x", "http://a.org/x"},
      {"go to http://a.org/x!", "http://a.org/x", "http://a.org/x"},
      {"at http://a.org; then", "http://a.org", "http://a.org"},
      {"this: http://a.org/y: that", "http://a.org/y", "http://a.org/y"},
      {"visit www.example.org.", "www.example.org", "http://www.example.org"},
      {"from ftp://h.org/pub.", "ftp://h.org/pub", "ftp://h.org/pub"},
      {"ask http://a.org/?q=1.", "http://a.org/?q=1", "http://a.org/?q=1"},
      // A bracket that the address does not open closes the sentence's, wherever that opened.
      {"(see http://a.org/x_(y))", "http://a.org/x_(y)", "http://a.org/x_(y)"},
      {"(see http://a.org/x)", "http://a.org/x", "http://a.org/x"},
      {"(see http://a.org/x.)", "http://a.org/x", "http://a.org/x"},
      {"(as at www.a.org/x).", "www.a.org/x", "http://www.a.org/x"},
      {"'http://a.org/x.'", "http://a.org/x", "http://a.org/x"},
      {"it's http://a.org/it's", "http://a.org/it's", "http://a.org/it's"}};
  for (const auto& [text, covered, url] : cases) {
    const auto link = CUrlDetector::Standard().Scan(text);
    ASSERT_TRUE(link) << text;
    EXPECT_EQ(text.substr(link->start, link->length), covered);
    EXPECT_EQ(link->url, url);
  }
  for (const char* text : {"", "http://host", "plain words (", "<> {}", "\xE9\xE9", "a@b"}) {
    EXPECT_FALSE(CUrlDetector::Standard().Scan(text)) << text;
  }

  CUrlDetector choices;
  choices.AddPattern("x:", "[a|ab]c");
  EXPECT_EQ(choices.Scan("ab abc")->start, 3u);
}

}  // namespace
