#include <gtest/gtest.h>

#include <array>

#include "resources/pdfkorrin3/pdf_save.h"
#include "tools-app/controls/prompts/file_texts.h"
#include "tools-app/shell/frame/frame_placement.h"
#include "tools-app/shell/frame/tool_host_panel.h"
#include "tools-app/shell/pdf_save/pdf_security_page.h"

namespace {

using Edges = std::array<LONG, 4>;

Edges Placed(Edges stored, size_t size = sizeof(Edges)) {
  const RECT rect =
      App_PlaceFrame({reinterpret_cast<const uint8_t*>(stored.data()), size}, {0, 0, 1000, 800});
  return {rect.left, rect.top, rect.right, rect.bottom};
}

TEST(FramePlacement, KeepsTheFrameOnTheDesktop) {
  EXPECT_EQ(Placed({1, 2, 3, 4}, 15), (Edges{85, 102, 915, 698}));
  EXPECT_EQ(Placed({-50, -10, 450, 390}), (Edges{0, 0, 500, 400}));
  EXPECT_EQ(Placed({600, 700, 1200, 900}), (Edges{600, 700, 1000, 956}));
  EXPECT_EQ(Placed({2000, 10, 2500, 410}), (Edges{0, 10, 500, 410}));
}

TEST(FileTexts, ScaleSizesAndNameAMissingTime) {
  EXPECT_EQ(App_FormatFileSize(1536), L"1536 bytes (1.50 KB)");
  EXPECT_EQ(App_FormatFileSize(1 << 20, FileSizeStyle::kCompact), L"1048576(1.00 MB)");
  EXPECT_EQ(App_FormatFileSize(5ull << 30, FileSizeStyle::kScaled), L"5.00 GB");
  EXPECT_EQ(App_FormatFileTime({}), L"Unknown");
}

class Wizard : public testing::Test {
 protected:
  struct Page : CWindowPage {
    Page(CWizardFrame& frame, Wizard& test, wchar_t name)
        : CWindowPage(frame, {&name, 1}), test(test) {}
    void OnState(PageState state) override {
      test.log += Title() + std::to_wstring(static_cast<int>(state));
    }
    PageLeave OnLeaveForward() override { return test.on_leave(); }
    Wizard& test;
  };

  void SetUp() override {
    host.CreateWith({.bounds = {0, 0, 600, 400}, .style = WS_POPUP});
    host.SelectTool(ToolId::kSplitMerge);
  }

  std::wstring log;
  std::function<PageLeave()> on_leave = [] { return PageLeave::kGoOn; };
  ToolId current = {};
  CToolRegistry tools;
  CToolHostPanel host{tools,
                      [this](CWizardFrame& frame) {
                        WizardPages pages;
                        for (wchar_t name : {L'a', L'b'}) {
                          pages.push_back(std::make_unique<Page>(frame, *this, name));
                        }
                        return pages;
                      },
                      [this](ToolId id) { current = id; }};
};

TEST_F(Wizard, MovesBetweenPagesAndLeavesTheToolFromTheFirst) {
  EXPECT_TRUE(host.OnNext());
  EXPECT_FALSE(host.OnNext());
  EXPECT_TRUE(host.OnPrevious());
  EXPECT_EQ(log, L"a3a0b2b0a1");
  EXPECT_FALSE(host.OnPrevious());
  EXPECT_EQ(current, ToolId::kSelectWizard);
}

TEST_F(Wizard, APageMayStayOrSwitchTheTool) {
  on_leave = [] { return PageLeave::kStayAndSucceed; };
  EXPECT_TRUE(host.OnNext());
  EXPECT_EQ(log, L"a3");
  on_leave = [&] {
    host.SelectTool(ToolId::kOptimizePdf);
    return PageLeave::kGoOn;
  };
  EXPECT_FALSE(host.OnNext());
  EXPECT_EQ(log, L"a3a0a3");
}

TEST(PdfSecurityPage, KeepsPasswordsAndPermissionsThatAreNotEdited) {
  CPdfWriterDocument* created = nullptr;
  ASSERT_EQ(PDFW_CreateDocument(&created), kOk);
  const PdfwDocumentPtr document(created);
  PDFW_SetPasswords(document.get(), true, "user", "owner");
  PDFW_SetPermissions128(document.get(), true, true, PdfwChanges::kAllButExtraction,
                         PdfwPrinting::kFull);
  CWindow parent;
  parent.CreateWith({.style = WS_POPUP});
  CPdfSecurityPage page(document.get());
  ASSERT_TRUE(page.CreateModeless(parent));
  page.Item(IDC_PDF_HAS_USER).SetChecked(false);
  page.Apply();

  PdfwSecurityState state;
  PDFW_GetSecurity(document.get(), &state);
  EXPECT_EQ(state.user_password, "");
  EXPECT_EQ(state.owner_password, "owner");
  EXPECT_EQ(state.permissions, 0xFFFFFBFCu);
}

// Passwords are PDFDocEncoding bytes, shown and taken as their characters.
TEST(PdfSecurityPage, ShowsAndTakesPasswordsInThePdfTextEncoding) {
  CPdfWriterDocument* created = nullptr;
  ASSERT_EQ(PDFW_CreateDocument(&created), kOk);
  const PdfwDocumentPtr document(created);
  PDFW_SetPasswords(document.get(), true, "\xA0uro", "owner");
  CWindow parent;
  parent.CreateWith({.style = WS_POPUP});
  CPdfSecurityPage page(document.get());
  ASSERT_TRUE(page.CreateModeless(parent));
  EXPECT_EQ(page.Item(IDC_PDF_USER).Text(), L"\u20ACuro");
  page.Item(IDC_PDF_OWNER).SetText(L"\u2013\u201C\u201D \u00E9");
  ASSERT_TRUE(page.Apply());

  PdfwSecurityState state;
  PDFW_GetSecurity(document.get(), &state);
  EXPECT_EQ(state.user_password, "\xA0uro");
  EXPECT_EQ(state.owner_password, "\x85\x8D\x8E \xE9");
}

// The refusal names the owner password by the box that this page shows, not by its key.
TEST(PdfSecurityPage, RefusesAnOpenPasswordThatIsTheOwnersNamingItsBox) {
  CPdfWriterDocument* created = nullptr;
  ASSERT_EQ(PDFW_CreateDocument(&created), kOk);
  const PdfwDocumentPtr document(created);
  PDFW_SetPasswords(document.get(), true, "same", "other");
  CWindow parent;
  parent.CreateWith({.style = WS_POPUP});
  CPdfSecurityPage page(document.get());
  ASSERT_TRUE(page.CreateModeless(parent));
  EXPECT_EQ(page.PasswordRefusal(), L"");
  page.Item(IDC_PDF_OWNER).SetText(L"same");
  EXPECT_EQ(page.PasswordRefusal(),
            L"Error: [Application] The password to open the document is the owner password "
            L"(\"Owner password\") as well, so it would open the file with every right. Give the "
            L"two passwords different values.");
  page.Item(IDC_PDF_HAS_USER).SetChecked(false);
  EXPECT_EQ(page.PasswordRefusal(), L"");
}

}  // namespace
