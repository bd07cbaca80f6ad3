// The PDFE_ interface, judged by qpdf and poppler.

#include <gmock/gmock.h>

#include "base/text/format.h"
#include "base/text/string_util.h"
#include "pdf/edit/pdfe.h"
#include "pdf/edit/pdfe_objects.h"
#include "pdf/edit/pdfe_outlines.h"
#include "tests/support/pdf_builder.h"
#include "tests/support/test_util.h"

namespace {

using testing::HasSubstr;
using testing::Not;

// Two pages; the first has a field and links to the second by both kinds of name.
std::string MakeBook(std::string_view title, std::string_view page_entries = "",
                     std::string_view outlines = "9 0 R") {
  const auto content = [&](int page) {
    return StreamObject(
        "/Filter 11 0 R",
        Str_FormatA("%s>", Str_ToHex(AsBytes(Str_FormatA(
                               "2 0 0 2 0 0 cm BT/F 9 Tf 9 70 Td(%s%d)Tj ET", title, page)))));
  };
  return BuildPdf(
      {Str_FormatA("<</Type/Catalog/Pages 2 0 R/Dests<</old[4 0 "
                   "R/Fit]>>/Names<</Dests<</Names[(new)<</D[1/FitH 7]>>(loop)(loop)]>>>>"
                   "/AcroForm<</Fields[8 0 R]/DR<</Font<</Helv 7 0 R>>>>>>/Outlines %s>>",
                   outlines),
       "<</Type/Pages/Kids[3 0 R 4 0 R]/Count 2/MediaBox[0 0 200 200]/Resources<</Font<</F 7 0 "
       "R>>>>>>",
       Str_FormatA("<</Type/Page/Parent 2 0 R/Contents 12 0 R/Lost 99 0 R%s/Annots[8 0 "
                   "R<</Subtype/Link/Rect[0 0 9 9]/Dest/old>>"
                   "<</Subtype/Link/Rect[0 0 9 9]/A<</S/GoTo/D(new)>>>><</Subtype/Link/Rect[0 0 9 "
                   "9]/Dest(loop)>>]>>",
                   page_entries),
       "<</Type/Page/Parent 2 0 R/Contents 6 0 R>>", content(1), content(2),
       "<</Type/Font/Subtype/Type1/BaseFont/Helvetica>>",
       "<</Subtype/Widget/FT/Tx/T(Name)/Rect[0 0 50 20]/P 3 0 R/DA(/Helv 0 "
       "Tf)/A<</S/JavaScript/JS(getField('Name'))>>>>",
       "<</First 10 0 R>>", "<</Title(Start)/Dest(new)/Next 10 0 R>>", "/ASCIIHexDecode", "[5 0 R]",
       "<</Title(Secret)>>"},
      "/Info 13 0 R/Extra 7 0 R");
}

class EditTest : public testing::Test {
 protected:
  PdfEditDocumentPtr Open(const char* name, std::string_view content = {}, ErrCode expected = kOk) {
    if (!content.empty()) folder_.Write(name, AsBytes(content));
    PdfEditDocumentPtr document = Create();
    EXPECT_CODE(PDFE_OpenFile(document.get(), folder_.File(name)), expected);
    return document;
  }
  static PdfEditDocumentPtr Create() {
    PdfEditDocumentPtr document;
    PDFE_CreateDocument(&document);
    return document;
  }
  void Save(const PdfEditDocumentPtr& document, const char* name = "out.pdf") {
    ASSERT_OK(PDFE_SaveAs(document.get(), folder_.File(name)));
  }
  std::string Run(const std::string& command) {
    std::string output;
    EXPECT_EQ(folder_.Run(command, &output), 0) << command << "\n" << output;
    return output;
  }
  // Prints a Python expression over qpdf's JSON `j`.
  std::string Query(const char* expression) {
    return Run(Str_FormatA(
        "qpdf --json out.pdf | python3 -c \"import json,sys; j=json.load(sys.stdin); print(%s)\"",
        expression));
  }
  std::string Words(const char* options = "") {
    return Run(Str_FormatA("pdftotext %s out.pdf - | tr '\\f' ' ' | xargs", options));
  }

  const CTempFolder folder_;
};

TEST_F(EditTest, BothSerialisersKeepAnOddFileAsItLooks) {
  const PdfEditDocumentPtr document = Open("a.pdf", MakeBook("a"));
  EditOutlineItem item = nullptr;
  ASSERT_OK(PDFE_GetOutlineRoot(document.get(), &item));
  for (const int version : {0x14, 0x15}) {
    PDFE_SetVersion(document.get(), version);
    Save(document);
    EXPECT_EQ(Run("pdftoppm -q out.pdf | cksum"), Run("pdftoppm -q a.pdf | cksum"));
    Run("qpdf --check out.pdf");
  }
}

// A source given up on its last merge hands its objects over; the file is the same.
TEST_F(EditTest, MergingKeepsLinksAndBothForms) {
  for (const EditMergeSource use : {EditMergeSource::kKept, EditMergeSource::kGivenUp}) {
    SCOPED_TRACE(static_cast<int>(use));
    const PdfEditDocumentPtr a = Open("a.pdf", MakeBook("a")), b = Open("b.pdf", MakeBook("b")),
                             target = Create();
    ASSERT_OK(PDFE_MergeDocument(a.get(), target.get(), std::array{PageRangeRecord{0, 9}}));
    EXPECT_CODE(PDFE_MergeDocument(a.get(), target.get(), std::array{PageRangeRecord{2, 2}}),
                kErrEditWrongPage);
    ASSERT_OK(PDFE_MergeDocument(b.get(), target.get(),
                                 std::array{PageRangeRecord{1, 1}, PageRangeRecord{0, 0}}, use));
    ASSERT_OK(PDFE_MergeDocument(a.get(), target.get(), std::array{PageRangeRecord{1, 1, 0}}, use));
    Save(target);

    Run("qpdf --check out.pdf");
    EXPECT_EQ(Words(), "a2 a1 a2 b2 b1\n");
    EXPECT_EQ(Query("[f['fullname'] for f in j['acroform']['fields']]"),
              "['Name', 'Merged-0.Name']\n");
    EXPECT_EQ(
        Query("[[p['object'] for p in j['pages']].index((a.get('/Dest') or a['/A']['/D'])[0]) "
              "for p in j['pages'] "
              "for a in j['qpdf'][1]['obj:' + p['object']]['value'].get('/Annots', [])[1:]]"),
        "[2, 2, 3, 3]\n");
    const std::string file(AsText(folder_.Read("out.pdf")));
    EXPECT_THAT(file, HasSubstr("/DA (/Helv-0 0 Tf)"));
    EXPECT_THAT(file, HasSubstr("getField\\('Merged-0.Name'"));
    EXPECT_EQ(Run("grep -ac Helvetica out.pdf"), "2\n");
  }
}

// What a bookmark's action reaches is read after the last merge of its source, even where a
// link of a page shares it.
TEST_F(EditTest, ABookmarkTakesAnActionThatAPageGivenUpShares) {
  const std::string book =
      BuildPdf({"<</Type/Catalog/Pages 2 0 R/Outlines 4 0 R>>",
                "<</Type/Pages/Kids[3 0 R]/Count 1/MediaBox[0 0 200 200]>>",
                "<</Type/Page/Parent 2 0 R/Annots[<</Subtype/Link/Rect[0 0 9 9]/A 6 0 R>>]>>",
                "<</First 5 0 R/Last 5 0 R>>", "<</Title(Script)/Parent 4 0 R/A 6 0 R>>",
                "<</S/JavaScript/JS 7 0 R>>", StreamObject("", "app.alert(1);")});
  for (const EditMergeSource use : {EditMergeSource::kKept, EditMergeSource::kGivenUp}) {
    SCOPED_TRACE(static_cast<int>(use));
    const PdfEditDocumentPtr source = Open("a.pdf", book), target = Create();
    EditOutlineItem item = nullptr, copy = nullptr;
    OutlineItemRecord record;
    ASSERT_OK(PDFE_GetOutlineRoot(source.get(), &item));
    ASSERT_OK(PDFE_GetOutlineInfo(source.get(), item, &record));
    ASSERT_OK(
        PDFE_MergeDocument(source.get(), target.get(), std::array{PageRangeRecord{0, 0}}, use));
    ASSERT_OK(PDFE_InsertOutlineItem(target.get(), nullptr, {}, &copy, record));
    Save(target);
    Run("qpdf --check out.pdf");
    EXPECT_EQ(Run("qpdf --qdf --object-streams=disable out.pdf - | grep -a -c 'app.alert'"), "1\n");
    EXPECT_EQ(Query("[o['title'] for o in j['outlines']]"), "['Script']\n");
  }
}

// The book has its form and name trees in the catalogue already.
TEST_F(EditTest, AnOutlineRootInTheCatalogueIsReadAndEdited) {
  const PdfEditDocumentPtr document = Open("a.pdf", MakeBook("a", "", "<</First 10 0 R/Count 1>>"));
  EditOutlineItem start = nullptr, added = nullptr;
  ASSERT_OK(PDFE_GetOutlineRoot(document.get(), &start));
  ASSERT_OK(PDFE_InsertOutlineItem(document.get(), nullptr, OutlinePlacement::After(start), &added,
                                   {.title = W("End"), .dest_page = 1}));
  ASSERT_OK(PDFE_OptimizeDestinations(document.get()));
  Save(document);
  EXPECT_EQ(Query("[(o['title'], o['destpageposfrom1']) for o in j['outlines']]"),
            "[('Start', 2), ('End', 2)]\n");
}

TEST_F(EditTest, APageAloneLosesItsLinksAndRepeatsWithWidgetsOfItsOwn) {
  const PdfEditDocumentPtr source = Open("a.pdf", MakeBook("a")), target = Create();
  ASSERT_OK(PDFE_MergeDocument(source.get(), target.get(),
                               std::array{PageRangeRecord{0, 0}, PageRangeRecord{0, 0}}));
  Save(target);
  EXPECT_THAT(std::string(AsText(folder_.Read("out.pdf"))), Not(HasSubstr("/Link")));
  EXPECT_EQ(Run("grep -ac endstream out.pdf"), "1\n");
  EXPECT_EQ(Query("len({f['annotation']['object'] for f in j['acroform']['fields'] if "
                  "f['fullname'] == 'Name'})"),
            "2\n");
}

TEST_F(EditTest, BookmarksAreInsertedMovedDeletedAndCounted) {
  const PdfEditDocumentPtr owner = Open("a.pdf", MakeBook("a"));
  CPdfEditDocument* document = owner.get();
  EditOutlineItem start = nullptr, top = nullptr, child = nullptr, gone = nullptr;
  OutlineItemRecord record;
  ASSERT_OK(PDFE_GetOutlineRoot(document, &start));
  ASSERT_OK(PDFE_GetOutlineInfo(document, start, &record));
  EXPECT_EQ(std::tuple(record.dest_page, record.dest_kind, record.top),
            std::tuple(1u, OutlineDestKind::kFitH, 7));

  ASSERT_OK(PDFE_InsertOutlineItem(document, nullptr, {OutlinePlacement::Where::kAdoptAll}, &top,
                                   {.title = W("Gr\u00F6\u00DFe"), .open = true, .dest_page = 0}));
  ASSERT_OK(PDFE_InsertOutlineItem(
      document, nullptr, {}, &child,
      {.title = W("Web"), .dest_flags = kOutlineDestUri, .uri = W("http://\u00E4")}));
  ASSERT_OK(PDFE_InsertOutlineItem(document, top, OutlinePlacement::After(start), &gone,
                                   {.mask = kOutlineTitle}));
  ASSERT_OK(PDFE_MoveOutlineItem(document, child, start, {}));
  EXPECT_CODE(PDFE_MoveOutlineItem(document, top, child, {}), kErrEditInvalidArgument);
  ASSERT_OK(PDFE_SetOutlineInfo(document, start, {.mask = kOutlineOpen}));
  ASSERT_OK(PDFE_DeleteOutlineItem(document, gone));
  ASSERT_OK(PDFE_OptimizeDestinations(document));
  Save(owner);

  EXPECT_EQ(Query("[(o['title'], [(k['title'], k['destpageposfrom1'], len(k['kids'])) for k in "
                  "o['kids']]) for o in j['outlines']]"),
            "[('Gr\u00F6\u00DFe', [('Start', 2, 1)])]\n");
  EXPECT_EQ(Run("grep -a '^/Count' out.pdf | xargs"),
            "/Count 2 /Count 2 /Count 1 /Count -1 /Count 0\n");
  EXPECT_EQ(Run("grep -ac -e %C3%A4 -e /Dests out.pdf"), "1\n");
}

// An action that the record cannot describe goes to another document with what it refers to.
TEST_F(EditTest, BookmarksWithOtherActionsKeepThemAsTheyStand) {
  const PdfEditDocumentPtr source = Open(
      "a.pdf", BuildPdf({"<</Type/Catalog/Pages 2 0 R/Outlines 4 0 R>>",
                         "<</Type/Pages/Kids[3 0 R]/Count 1/MediaBox[0 0 200 200]>>",
                         "<</Type/Page/Parent 2 0 R>>", "<</First 5 0 R/Last 6 0 R>>",
                         "<</Title(Script)/Parent 4 0 R/Next 6 0 R/A<</S/JavaScript/JS 7 0 R>>>>",
                         "<</Title(Next)/Parent 4 0 R/Prev 5 0 R/A<</S/Named/N/NextPage>>>>",
                         StreamObject("", "app.alert(1);")}));
  const PdfEditDocumentPtr target = Create();
  ASSERT_OK(PDFE_MergeDocument(source.get(), target.get(), std::array{PageRangeRecord{0, 0}}));
  std::vector<WString> kinds;
  EditOutlineItem item = nullptr;
  ASSERT_OK(PDFE_GetOutlineRoot(source.get(), &item));
  for (; item; PDFE_GetOutlineItem(source.get(), item, OutlineRelation::kNext, &item)) {
    OutlineItemRecord record;
    ASSERT_OK(PDFE_GetOutlineInfo(source.get(), item, &record));
    EXPECT_EQ(record.dest_flags, kOutlineDestAction);
    EXPECT_EQ(record.action.item, item);
    kinds.push_back(record.uri);
    ASSERT_OK(PDFE_SetOutlineInfo(source.get(), item, record));
    EditOutlineItem copy = nullptr;
    ASSERT_OK(PDFE_InsertOutlineItem(target.get(), nullptr, {}, &copy, record));
  }
  EXPECT_EQ(kinds, (std::vector<WString>{W("JavaScript"), W("Named NextPage")}));
  EditOutlineItem web = nullptr;
  EXPECT_CODE(PDFE_InsertOutlineItem(target.get(), nullptr, {}, &web,
                                     {.dest_flags = kOutlineDestAction, .action = {target.get()}}),
              kErrEditBadDestination);
  Save(target);
  Run("qpdf --check out.pdf");
  EXPECT_EQ(Query("[(o['title'], o['dest']) for o in j['outlines']]"),
            "[('Script', None), ('Next', None)]\n");
  EXPECT_EQ(Run("qpdf --qdf out.pdf - | grep -a -e /NextPage -e 'app.alert' | xargs"),
            "/N /NextPage app.alert(1);\n");
  Save(source, "same.pdf");
  EXPECT_EQ(Run("qpdf --qdf same.pdf - | grep -a -c -e /JavaScript -e /NextPage"), "2\n");
}

TEST_F(EditTest, SettingsAndPageAttributesReachTheirOwnEntries) {
  const PdfEditDocumentPtr owner = Open("a.pdf", MakeBook("a"));
  CPdfEditDocument* document = owner.get();
  WString text;
  EXPECT_CODE(PDFE_GetInfo(document, EditInfoKey::kAuthor, &text), kWarnEditNotSet);
  ASSERT_OK(PDFE_SetInfo(document, EditInfoKey::kAuthor, W("J\u00FCrgen")));
  ASSERT_OK(PDFE_SetInfo(document, EditInfoKey::kSubject, W("Plain")));
  ASSERT_OK(PDFE_GetInfo(document, EditInfoKey::kAuthor, &text));
  EXPECT_EQ(text, W("J\u00FCrgen"));

  EditPageLayout layout = EditPageLayout::kOneColumn;
  EXPECT_CODE(PDFE_GetPageLayout(document, &layout), kWarnEditNotSet);
  EXPECT_EQ(layout, EditPageLayout::kSinglePage);
  EXPECT_CODE(PDFE_SetPageLayout(document, EditPageLayout{4}), kErrEditInvalidArgument);
  ASSERT_OK(PDFE_SetPageLayout(document, EditPageLayout::kTwoColumnRight));
  ASSERT_OK(PDFE_SetPageMode(document, EditPageMode::kUseThumbs));
  // A switch that was set once is cleared to false, never removed.
  ASSERT_OK(PDFE_SetViewerPreferences(document, kEditViewerHideToolbar | kEditViewerRightToLeft));
  ASSERT_OK(PDFE_SetViewerPreferences(document, kEditViewerExitToLayers));
  uint32_t flags = 0;
  ASSERT_OK(PDFE_GetViewerPreferences(document, &flags));
  EXPECT_EQ(flags, kEditViewerExitToLayers);

  EditRect box;
  ASSERT_OK(PDFE_GetPageBox(document, 1, EditPageBox::kMedia, &box));
  EXPECT_EQ(std::tuple(box.left, box.top, box.right, box.bottom), std::tuple(0, 200, 200, 0));
  EXPECT_CODE(PDFE_GetPageBox(document, 2, EditPageBox::kMedia, &box), kErrEditWrongPage);
  ASSERT_OK(PDFE_SetPageBox(document, 0, EditPageBox::kCrop, {190, 10, 10, 190}));
  ASSERT_OK(PDFE_SetPageRotation(document, 0, -100));
  ASSERT_OK(PDFE_SetPageRotation(document, 1, 450));
  int degrees = 0;
  ASSERT_OK(PDFE_GetPageRotation(document, 0, &degrees));
  EXPECT_EQ(degrees, -90);

  for (const uint32_t page : {0, 1}) {
    ASSERT_OK(PDFE_AddLink(
        document, page, {1, 2, 3, 4}, "http://a.example/",
        {.color = 0x0000FF, .border_style = EditBorderStyle::kDashed, .dashes = {3, 1}}));
  }
  Save(owner);

  EXPECT_EQ(Run("pdfinfo out.pdf | grep -e Author -e Subject | tr -s ' '"),
            "Subject: Plain\nAuthor: J\u00FCrgen\n");
  EXPECT_EQ(Query("[(r['/PageLayout'], r['/PageMode'], sorted(r['/ViewerPreferences'].items())) "
                  "for q in [j['qpdf'][1]] "
                  "for r in [q['obj:' + q['trailer']['value']['/Root']]['value']]]"),
            "[('/TwoColumnRight', '/UseThumbs', [('/Direction', '/L2R'), ('/HideToolbar', False), "
            "('/NonFullScreenPageMode', '/UseOC')])]\n");
  // The first page adds to the links it had; the second is given its first.
  EXPECT_EQ(Query("[(p.get('/CropBox'), p['/Rotate'], len(p['/Annots'])) for q in [j['qpdf'][1]] "
                  "for p in [q['obj:' + n['object']]['value'] for n in j['pages']]]"),
            "[([10, 10, 190, 190], -90, 5), (None, 450, 1)]\n");
  EXPECT_EQ(Query("[(v['/A'], v['/BS'], v['/C']) for q in [j['qpdf'][1]] "
                  "for v in [q['obj:' + q['obj:' + j['pages'][1]['object']]['value']['/Annots'][0]]"
                  "['value']]]"),
            "[({'/S': '/URI', '/URI': 'u:http://a.example/'}, {'/D': [3, 1], '/S': '/D'}, "
            "[1, 0, 0])]\n");
}

TEST_F(EditTest, OperationsKeepToTheirStatesAndPageCountsAreClamped) {
  folder_.Write("a.pdf", AsBytes(MakeBook("a")));
  Run("qpdf --encrypt user owner 128 --use-aes=y -- a.pdf locked.pdf");
  const PdfEditDocumentPtr locked = Open("locked.pdf", {}, kErrEditPasswordRequired);
  uint32_t count = 0;
  bool encrypted = false;
  EXPECT_CODE(PDFE_GetPageCount(locked.get(), &count), kErrEditNotRead);
  EXPECT_CODE(PDFE_OpenFile(locked.get(), folder_.File("a.pdf")), kErrEditReadSequence);
  ASSERT_OK(PDFE_IsEncrypted(locked.get(), &encrypted));
  EXPECT_TRUE(encrypted);
  ASSERT_OK(PDFE_SetPassword(locked.get(), "owner"));
  ASSERT_OK(PDFE_FinishOpen(locked.get()));
  EXPECT_CODE(PDFE_FinishOpen(locked.get()), kErrEditReadSequence);
  EXPECT_CODE(PDFE_SetPassword(locked.get(), "owner"), kErrEditReadSequence);
  ASSERT_OK(PDFE_GetPageCount(locked.get(), &count));
  EXPECT_EQ(count, 2u);

  const PdfEditDocumentPtr book = Open("a.pdf");
  int version = 0;
  ASSERT_OK(PDFE_GetVersion(book.get(), &version));
  EXPECT_EQ(version, 0x14);
  CPdfIndirectObject* page = nullptr;
  EXPECT_CODE(PDFE_GetPageObject(book.get(), 2, &page), kErrEditBadIndex);
  ASSERT_OK(PDFE_GetPageObject(book.get(), 0, &page));
  CPdfDictionary* dictionary = nullptr;
  CPdfObject *parent = nullptr, *annots = nullptr, *first = nullptr;
  CPdfIndirectObject* tree = nullptr;
  CPdfArray* array = nullptr;
  int64_t integer = 0;
  ASSERT_OK(PDFE_ObjGetDictionary(page, &dictionary));
  ASSERT_OK(PDFE_DictGet(dictionary, "Parent", &parent));
  ASSERT_OK(PDFE_ObjGetReference(parent, &tree));
  EXPECT_CODE(PDFE_ObjGetInteger(parent, &integer), kErrEditWrongKind);
  ASSERT_OK(PDFE_DictGet(dictionary, "Annots", &annots));
  ASSERT_OK(PDFE_ObjGetArray(annots, &array));
  EXPECT_CODE(PDFE_ArrayGetItem(array, 4, &first), kErrEditBadIndex);
  ASSERT_OK(PDFE_ArrayRemoveItem(array, 0));
  ASSERT_OK(PDFE_ArrayGetCount(array, &count));
  EXPECT_EQ(count, 3u);
  ASSERT_OK(PDFE_ArrayGetItem(array, 0, &first));
  EXPECT_CODE(PDFE_ObjGetReference(first, &tree), kErrEditWrongKind);

  // The count the tree claims, cut to 32 bits without a sign.
  for (const auto& [claimed, expected] :
       {std::pair{"4294967296", 0xFFFFFFFFu}, {"-3", 0u}, {"3.9", 3u}}) {
    const PdfEditDocumentPtr odd =
        Open("odd.pdf", BuildPdf({"<</Type/Catalog/Pages 2 0 R>>",
                                  Str_FormatA("<</Type/Pages/Kids[3 0 R]/Count %s>>", claimed),
                                  "<</Type/Page/Parent 2 0 R/MediaBox[0 0 9 9]>>"}));
    ASSERT_OK(PDFE_CountPages(odd.get(), &count));
    EXPECT_EQ(count, expected) << claimed;
  }
}

TEST_F(EditTest, AnOverlayStandsUprightOnATurnedPage) {
  const PdfEditDocumentPtr target = Open("a.pdf", MakeBook("a", "/Rotate -90")),
                           source = Open("b.pdf", MakeBook("b"));
  const PageOverlayRecord records[] = {{0, 7}, {0, 1, kEditPlaceOnTop | kEditPlaceTop}};
  EXPECT_CODE(PDFE_ImportPages(target.get(), source.get(), records), kErrEditWrongPage);
  Save(target);
  EXPECT_THAT(Run("pdftotext -q -bbox -l 1 out.pdf - | grep b2"),
              testing::ContainsRegex("xMin=\"18\\.0+\" yMin=\"47\\."));
}

TEST_F(EditTest, EncryptedFilesKeepTheirSecurityWhenSavedInPlace) {
  folder_.Write("a.pdf",
                AsBytes(BuildOnePagePdf("/Meta 4 0 R",
                                        {StreamObject("/Type/Metadata", ""), "<</Title(Secret)>>"},
                                        "/Info 5 0 R/ID[(short)(id)]")));
  for (const char* method :
       {"40", "128 --use-aes=n", "128 --use-aes=y", "128 --use-aes=y --cleartext-metadata"}) {
    for (const auto& [password, version] : {std::pair{"user", 0x14}, {"owner", 0x16}}) {
      Run(Str_FormatA("qpdf --allow-weak-crypto --encrypt user owner %s -- a.pdf out.pdf", method));
      const PdfEditDocumentPtr document = Open("out.pdf", {}, kErrEditPasswordRequired);
      EXPECT_CODE(PDFE_SetPassword(document.get(), "wrong"), kErrEditWrongPassword);
      ASSERT_OK(PDFE_SetPassword(document.get(), password));
      ASSERT_OK(PDFE_FinishOpen(document.get()));
      PDFE_SetVersion(document.get(), version);
      Save(document);
      WString title;
      EXPECT_OK(PDFE_GetInfo(document.get(), EditInfoKey::kTitle, &title));
      EXPECT_THAT(Run("qpdf --requires-password out.pdf && qpdf --password=owner --check out.pdf "
                      "&& pdfinfo -upw user out.pdf"),
                  HasSubstr("Secret"))
          << method;
    }
  }
}

// The rights of one who opens a file without its owner password, by the permission word and the
// revision of its security; qpdf writes both.
TEST_F(EditTest, RightsFollowThePasswordThatOpenedTheFile) {
  folder_.Write("a.pdf", AsBytes(MakeBook("a")));
  constexpr uint32_t kAll = kPdfRightsAll;
  constexpr uint32_t kPrinting = kPdfRightPrint | kPdfRightPrintFine;
  const struct {
    const char* encryption;
    const char* password;
    uint32_t rights;
  } cases[] = {
      {"'' own 128 --extract=n --assemble=n --modify=none", "", kPrinting | kPdfRightAccessibility},
      {"'' own 128 --extract=n --assemble=n --modify=none", "own", kAll},
      {"'' own 128 --use-aes=y --extract=n", "", kAll & ~(kPdfRightCopy | kPdfRightProtect)},
      {"user own 128 --modify=assembly", "user",
       kPrinting | kPdfRightCopy | kPdfRightAccessibility | kPdfRightAssemble},
      {"user own 128 --modify=assembly", "own", kAll},
      // Revision 2 has no bits of its own for assembling, forms and accessibility.
      {"'' own 40 --extract=n --modify=n", "", kPrinting | kPdfRightAnnotate | kPdfRightFillForms},
      {"'' own 40 --annotate=n --print=n", "",
       kPdfRightChange | kPdfRightAssemble | kPdfRightCopy | kPdfRightAccessibility},
      // An empty owner password opens the file as its owner.
      {"'' '' 128 --extract=n", "", kAll},
  };
  for (const auto& row : cases) {
    Run(Str_FormatA("qpdf --allow-weak-crypto --encrypt %s -- a.pdf locked.pdf", row.encryption));
    const bool has_user = std::string_view(row.encryption).starts_with("user");
    const PdfEditDocumentPtr document =
        Open("locked.pdf", {}, has_user ? kErrEditPasswordRequired : kOk);
    if (has_user) ASSERT_OK(PDFE_SetPassword(document.get(), "user"));
    if (has_user) ASSERT_OK(PDFE_FinishOpen(document.get()));
    if (!has_user && *row.password) ASSERT_OK(PDFE_SetPassword(document.get(), row.password));
    if (!has_user && *row.password) ASSERT_OK(PDFE_FinishOpen(document.get()));
    if (has_user && std::string_view(row.password) == "own") {
      ASSERT_OK(PDFE_SetPassword(document.get(), "own"));
      ASSERT_OK(PDFE_FinishOpen(document.get()));
    }
    uint32_t rights = 0;
    ASSERT_OK(PDFE_GetRights(document.get(), &rights));
    EXPECT_EQ(rights, row.rights) << row.encryption << " with '" << row.password << "'";
  }
}

TEST_F(EditTest, OnlyTheOwnerPasswordTakesTheProtectionOffOrChangesIt) {
  folder_.Write("a.pdf", AsBytes(MakeBook("a")));
  Run("qpdf --allow-weak-crypto --encrypt '' own 128 --extract=n -- a.pdf locked.pdf");
  const PdfEditDocumentPtr document = Open("locked.pdf");
  for (const bool encrypt : {false, true}) {
    PDFE_SetPasswords(document.get(), encrypt, "", "mine");
    EXPECT_CODE(PDFE_SaveAs(document.get(), folder_.File("out.pdf")),
                kErrEditOwnerPasswordRequired);
    Bytes content;
    EXPECT_CODE(PDFE_SaveToMemory(document.get(), &content), kErrEditOwnerPasswordRequired);
  }
  EXPECT_EQ(folder_.CountEntries(), 2u);
  EXPECT_CODE(PDFE_SetPassword(document.get(), ""), kErrEditWrongPassword);
  EXPECT_CODE(PDFE_SetPassword(document.get(), "wrong"), kErrEditWrongPassword);

  // Kept as it is, the protection needs no right; written over the source, the file is opened
  // again with the rights it had.
  const PdfEditDocumentPtr kept = Open("locked.pdf");
  Save(kept, "locked.pdf");
  uint32_t rights = 0;
  ASSERT_OK(PDFE_GetRights(kept.get(), &rights));
  EXPECT_EQ(rights, kPdfRightsAll & ~(kPdfRightCopy | kPdfRightProtect));
  EXPECT_THAT(Run("qpdf --show-encryption locked.pdf"),
              HasSubstr("extract for any purpose: not allowed"));

  ASSERT_OK(PDFE_SetPassword(document.get(), "own"));
  ASSERT_OK(PDFE_FinishOpen(document.get()));
  Save(document, "locked.pdf");
  ASSERT_OK(PDFE_GetRights(document.get(), &rights));
  EXPECT_EQ(rights, kPdfRightsAll);
  PDFE_SetPasswords(document.get(), false, "", "");
  Save(document);
  EXPECT_THAT(Run("qpdf --show-encryption out.pdf"), HasSubstr("File is not encrypted"));
}

TEST_F(EditTest, AUserPasswordAloneProtectsAndACancelledSaveChangesNothing) {
  const PdfEditDocumentPtr document = Open("a.pdf", MakeBook("a"));
  PDFE_SetPasswords(document.get(), true, "user", "");
  PDFE_SetEncryption(document.get(), 128, 0);
  Save(document);
  Run("qpdf --requires-password out.pdf");
  EXPECT_EQ(Words("-q -upw user"), "a1 a2\n");
  // Nor does the open password stand in for the owner's, which would give away every right.
  EXPECT_THAT(Run("qpdf --password=user --show-encryption out.pdf"),
              Not(HasSubstr("Supplied password is owner password")));

  PDFE_SetProgressCallback(document.get(), [](ProgressKind, uint32_t) { return false; });
  EXPECT_TRUE(Err_IsCancelled(PDFE_SaveAs(document.get(), folder_.File("a.pdf"))));
  EXPECT_EQ(AsText(folder_.Read("a.pdf")), MakeBook("a"));
  EXPECT_EQ(folder_.CountEntries(), 2u);
}

}  // namespace

// A new file of a protected source's pages can be protected as that source is, with no password:
// the same passwords open it, with the same rights.
TEST_F(EditTest, ANewFileCarriesTheProtectionOfItsSource) {
  folder_.Write("a.pdf", AsBytes(MakeBook("a")));
  for (const char* encryption : {"'' own 128 --extract=n --modify=assembly",
                                 "user own 128 --use-aes=y --extract=n", "'' own 40 --extract=n"}) {
    Run(Str_FormatA("qpdf --allow-weak-crypto --encrypt %s -- a.pdf locked.pdf", encryption));
    const bool has_user = std::string_view(encryption).starts_with("user");
    const PdfEditDocumentPtr source =
        Open("locked.pdf", {}, has_user ? kErrEditPasswordRequired : kOk);
    if (has_user) ASSERT_OK(PDFE_SetPassword(source.get(), "user"));
    if (has_user) ASSERT_OK(PDFE_FinishOpen(source.get()));
    const PdfEditDocumentPtr target = Create();
    ASSERT_OK(PDFE_MergeDocument(source.get(), target.get(), std::array{PageRangeRecord{1, 1}}));
    ASSERT_OK(PDFE_CarrySecurity(target.get(), source.get()));
    Save(target);
    const std::string password = has_user ? "--password=user " : "";
    EXPECT_EQ(Run("qpdf " + password + "--show-encryption out.pdf"),
              Run("qpdf " + password + "--show-encryption locked.pdf"))
        << encryption;
    EXPECT_THAT(Run("qpdf --password=own --decrypt out.pdf plain.pdf && pdftotext plain.pdf -"),
                HasSubstr("a2"))
        << encryption;
  }
  const PdfEditDocumentPtr plain = Open("a.pdf"), target = Create();
  ASSERT_OK(PDFE_MergeDocument(plain.get(), target.get(), std::array{PageRangeRecord{1, 1}}));
  EXPECT_CODE(PDFE_CarrySecurity(target.get(), plain.get()), kWarnEditNotEncrypted);
}
