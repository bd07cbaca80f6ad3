#include <gmock/gmock.h>

#include "base/io/file_system.h"
#include "base/text/unicode.h"
#include "pdf/edit/pdfe.h"
#include "tests/support/test_util.h"
#include "tools-app/settings/app_util.h"
#include "tools-app/settings/keys.h"
#include "tools-app/tools/create/creating_tool.h"

namespace {

class CFailureLog final : public CStageListener {
 public:
  void ReportFailure(ErrCode code, WStringView subject, WStringView) override {
    subjects += WString(subject) + L";";
    codes.push_back(code);
  }

  WString subjects;
  std::vector<ErrCode> codes;
};

// An input that is gone by the time its picture is needed is left out, and named, whether it went
// before the pages were laid out or only before they were written.
TEST(ImagesToPdf, APictureThatCannotBeReadLeavesNoBlankPage) {
  for (const bool gone_before_layout : {true, false}) {
    const CTempFolder folder;
    std::vector<WString> inputs;
    for (const char* name : {"a.ppm", "b.ppm"}) {
      inputs.push_back(folder.Write(name, AsBytes(std::string("P6 1 1 255 \xFF\x00\x00", 14))));
      App_GetFileList().AddPath(inputs.back(), true);
    }
    const std::unique_ptr<CWizardTool> tool = Tool_CreateImagesToPdf();
    tool->Settings().SetInt(kKeyConversionImagesMode, ConversionMode::kAllToOne);
    tool->Settings().SetInt(kKeyGeneralDestinationUseSourceFolder, false);
    tool->Settings().SetText(kKeyGeneralDestinationFolderName, folder.Path());
    tool->Settings().SetText(kKeyGeneralDestinationFileName, L"out");
    CFailureLog log;
    const auto run = [&](const WString& vanishing) {
      if (gone_before_layout) File_Delete(vanishing);
      tool->MarkState(kToolInputsChanged);
      const bool laid_out = tool->RunOpenStage(log) && tool->RunProcessStage(log);
      if (!gone_before_layout) File_Delete(vanishing);
      return laid_out && tool->RunSaveStage(log);
    };

    EXPECT_TRUE(run(inputs[1])) << gone_before_layout;
    EXPECT_EQ(log.subjects, inputs[1] + L";");
    PdfEditDocumentPtr document;
    PDFE_CreateDocument(&document);
    ASSERT_OK(PDFE_OpenFile(document.get(), folder.File("out.pdf")));
    uint32_t pages = 0;
    ASSERT_OK(PDFE_GetPageCount(document.get(), &pages));
    EXPECT_EQ(pages, 1u);
    document.reset();
    File_Delete(folder.File("out.pdf"));
    App_GetSecondFileList().DeleteAll();
    App_GetFileList().DeleteAt(1);

    log.subjects.clear();
    run(inputs[0]);
    EXPECT_EQ(log.subjects, inputs[0] + L";");
    EXPECT_EQ(folder.CountEntries(), 0u) << gone_before_layout;
    EXPECT_TRUE(App_GetSecondFileList().empty());
    App_GetFileList().DeleteAll();
  }
}

// The window offers JPEG 2000 whatever the version chosen: the failure says which one it needs.
TEST(ImagesToPdf, JpegTwoThousandBelowItsVersionNamesTheVersion) {
  const CTempFolder folder;
  App_GetFileList().AddPath(
      folder.Write("a.ppm", AsBytes(std::string("P6 1 1 255 \xFF\x00\x00", 14))), true);
  const std::unique_ptr<CWizardTool> tool = Tool_CreateImagesToPdf();
  tool->Settings().SetText(kKeyDocumentCompressionColorType, L"JPEG2000");
  tool->Settings().SetText(kKeyGeneralDestinationFolderName, folder.Path());
  tool->Settings().SetText(kKeyGeneralDestinationFileName, L"out");
  CFailureLog log;
  EXPECT_FALSE(tool->Run(log));
  ASSERT_FALSE(log.codes.empty());
  EXPECT_THAT(Str_ToUtf8(App_GetErrorText(log.codes.front())),
              testing::HasSubstr("Not supported by the PDF version in use: JPEG 2000 compression "
                                 "needs PDF version 1.5 or later (Version)."));
  EXPECT_EQ(folder.CountEntries(), 1u);
  App_GetFileList().DeleteAll();
}

}  // namespace
