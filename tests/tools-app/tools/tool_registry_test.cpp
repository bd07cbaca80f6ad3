#include <gtest/gtest.h>

#include "base/text/string_util.h"
#include "base/text/unicode.h"
#include "tools-app/settings/keys.h"
#include "tools-app/tools/tool_registry.h"

namespace {

bool Has(CWizardTool& tool, WStringView key) {
  return tool.Settings().GetEntry(key).Kind() != SettingKind::kNull;
}

// The command line, the stored settings and the tool-selection page all depend on these.
TEST(ToolRegistry, OffersTheThirteenToolsInOrderUnderTheirNames) {
  const std::pair<ToolId, WStringView> kTable[] = {
      {ToolId::kSelectWizard, L"SelectWizard"},   {ToolId::kImagesToPdf, L"ImagesToPDF"},
      {ToolId::kTextToPdf, L"TextToPDF"},         {ToolId::kScanToPdf, L"ScanToPDF"},
      {ToolId::kEditBookmarks, L"EditBookmarks"}, {ToolId::kSplitMerge, L"RuzadOdADE"},
      {ToolId::kPagesSetup, L"PagesSetup"},       {ToolId::kOptimizePdf, L"OptimizePDF"},
      {ToolId::kExtractPages, L"VavarOravAVO"},   {ToolId::kImagesFromPdf, L"ImagesFromPDF"},
      {ToolId::kTextFromPdf, L"TextFromPDF"},     {ToolId::kSendFiles, L"SendFiles"},
      {ToolId::kAddHyperlink, L"AddHyperlink"},
  };
  const CToolRegistry registry;
  ASSERT_EQ(registry.Tools().size(), std::size(kTable));
  for (size_t i = 0; i < std::size(kTable); ++i) {
    const auto& [id, name] = kTable[i];
    SCOPED_TRACE(Str_ToUtf8(name));
    CWizardTool& tool = *registry.Tools()[i];
    EXPECT_EQ(tool.Info().id, id);
    EXPECT_EQ(tool.Info().internal_name, name);
    EXPECT_EQ(registry.FindById(id), &tool);
    EXPECT_EQ(registry.FindByName(Str_ToLower(name)), &tool);
    const bool selects = id == ToolId::kSelectWizard;
    EXPECT_EQ(Has(tool, kKeyLastSelectedWizard), selects);
    EXPECT_EQ(Has(tool, kKeyGeneralUnits), !selects);
  }
  EXPECT_EQ(registry.FindById(static_cast<ToolId>(257)), nullptr);
  EXPECT_EQ(registry.FindByName(L"RuzadOdADE.exe"), nullptr);
}

// Page extraction differs from Split/Merge only in making one file a page unless told otherwise.
TEST(ToolRegistry, EachToolStartsWithItsOwnSettings) {
  const CToolRegistry registry;
  EXPECT_EQ(registry.FindById(ToolId::kExtractPages)->Settings().GetInt(kKeyConversionPagesMode),
            1);
  EXPECT_EQ(registry.FindById(ToolId::kSplitMerge)->Settings().GetInt(kKeyConversionPagesMode), 0);
  EXPECT_TRUE(Has(*registry.FindById(ToolId::kSendFiles), kKeySendMode));
  EXPECT_FALSE(Has(*registry.FindById(ToolId::kOptimizePdf), kKeySendMode));
}

}  // namespace
