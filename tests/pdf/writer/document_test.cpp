#include "pdf/writer/annotations/link_annotation.h"
#include "pdf/writer/annotations/widget_annotation.h"
#include "pdf/writer/canvas/form.h"
#include "pdf/writer/pdfw_dialog.h"
#include "tests/pdf/writer/writer_test.h"

namespace {

using WriterDocument = WriterTest;

TEST_F(WriterDocument, SettingsAreCheckedAndWritten) {
  EXPECT_CODE(PDFW_SetVersion(nullptr, kPdfwVersion14), kErrWrtInvalidArgument);
  EXPECT_CODE(PDFW_SetVersion(&document_, 0x18), kErrWrtInvalidArgument);
  EXPECT_CODE(PDFW_SetCompression(&document_, true, false, 5, 0, 0, 0), kErrWrtInvalidArgument);
  EXPECT_CODE(PDFW_SetCompression(&document_, true, false, 4, 0, 0, 0), kErrWrtVersionTooLow);
  EXPECT_CODE(PDFW_SetEncryption(&document_, 56, 0), kErrWrtInvalidArgument);
  EXPECT_CODE(PDFW_DeletePage(&document_, 1), kErrWrtPageIndex);
  EXPECT_CODE(PDFW_GetSignatureSize(&document_), kErrWrtInvalidArgument);
  EXPECT_CODE(PDFW_SaveToFile(&document_, W("x"), kPdfwSaveNameOnly), kErrWrtInvalidArgument);

  EXPECT_EQ(PDFW_SetPageMode(&document_, PdfwPageMode::kUseThumbs), 256u);
  PDFW_SetViewerPreferences(&document_, 0xF341);
  PDFW_SetInfo(&document_, W("My Key"), W("old"));
  PDFW_SetInfo(&document_, W("my key"), W("\u00E4"));
  PDFW_SetPageBox(page_, PdfwPageBox::kCrop, PdfwRect{-10, 900, 700, 20});
  PDFW_SetPageRotation(page_, -450);
  const std::string file = Saved();
  for (const char* expected :
       {"/PageMode /UseThumbs\n/ViewerPreferences <<\n/HideToolbar true\n/Direction /R2L\n"
        "/NonFullScreenPageMode /UseOC\n>>",
        "/my#20key (\xFE\xFF", "/CropBox [0 20 300 200]", "/Rotate -90",
        "/Producer (PDF-Ambrix "}) {
    EXPECT_EQ(CountOf(file, expected), 1u) << expected;
  }

  PDFW_SetPermissions128(&document_, true, false, PdfwChanges::kAllButExtraction,
                         PdfwPrinting::kFull);
  EXPECT_EQ(document_.Settings().Security().permissions, 0xFFFFFBECu);
}

TEST_F(WriterDocument, AnEmptyDocumentGetsALetterPage) {
  EXPECT_EQ(PDFW_DeletePage(&document_, 0), 0u);
  EXPECT_CODE(PDFW_SignWithStoreCertificate(&document_, nullptr, nullptr, {}), kErrWrtNoPages);
  EXPECT_EQ(CountOf(Saved(), "/MediaBox [0 0 612 792]"), 1u);
}

TEST_F(WriterDocument, AFailingStreamFailsTheSave) {
  CMemBufStream closed;
  closed.Close();
  EXPECT_TRUE(Err_Failed(PDFW_SaveToStream(&document_, &closed)));
}

TEST_F(WriterDocument, WritesLinksAndFieldsOfSeveralWidgets) {
  for (const size_t target : {0, 1}) {
    auto link = std::make_unique<CPdfLinkAnnotation>(document_);
    link->SetGoToTarget({0, 9, 9, 0}, target, {PdfDestinationKind::kFit});
    link->SetStyle({.border_width = 2, .border_style = PdfBorderStyle::kDashed, .dashes = {3, 1}});
    page_->UseAnnotation(std::move(link));
  }
  CPdfForm look(document_, {9, 9});
  auto field = std::make_unique<CPdfFormField>(PdfFieldType::kButton);
  field->SetProperties({.name = W("a"), .flags = 0x1000, .read_only = true, .required = true});
  for (int i = 0; i < 2; ++i) {
    auto widget = std::make_unique<CPdfWidgetAnnotation>(*field);
    widget->SetStyle({.flags = kAnnotationLocked});
    widget->AddAppearance(look, PdfAppearanceKind::kNormal, "On 1");
    widget->AddAppearance(look, PdfAppearanceKind::kNormal, "Off");
    field->AddWidget(*widget);
    page_->UseAnnotation(std::move(widget));
  }
  document_.AcroForm().AddField(std::move(field));

  const std::string file = Saved();
  EXPECT_EQ(CountOf(file, "/Border [0 0 2 [3 1]]"), 1u);
  EXPECT_EQ(CountOf(file, "/F "), 2u);
  EXPECT_EQ(CountOf(file, "/F 132\n"), 2u);
  EXPECT_EQ(CountOf(file, "/N <</On#201 "), 2u);
  EXPECT_EQ(CountOf(file, "/Ff 4099\n/Kids ["), 1u);
}

}  // namespace
