#include "tools-app/pages/send/send_status_page.h"

#include "base/scope_exit.h"
#include "resources/pdfkorrin3/pages.h"
#include "tests/support/test_util.h"
#include "tools-app/settings/keys.h"
#include "tools-app/shell/frame/tool_host_panel.h"
#include "tools-app/tools/send/send_mode.h"

namespace {

// The page before the status, so that it can be entered again.
struct CSetupPage final : CWindowPage {
  explicit CSetupPage(CWizardFrame& frame) : CWindowPage(frame, L"Setup") {}
};

// Each send adds its entry below the earlier ones; a new start of the tool begins afresh.
TEST(SendStatus, EachSendAddsAnEntryUntilTheToolStartsAgain) {
  // The frame stores the tool's settings when it closes.
  const CScopeExit forget([] {
    RegDeleteTreeW(HKEY_CURRENT_USER,
                   (WString(kAppRegistryKey) + L"\\Settings\\SendFiles").c_str());
  });
  CToolRegistry tools;
  CSendStatusPage* status = nullptr;
  CToolHostPanel host{tools,
                      [&](CWizardFrame& frame) {
                        WizardPages pages;
                        pages.push_back(std::make_unique<CSetupPage>(frame));
                        auto page = std::make_unique<CSendStatusPage>(frame);
                        status = page.get();
                        pages.push_back(std::move(page));
                        return pages;
                      },
                      [](ToolId) {}};
  host.CreateWith({.bounds = {0, 0, 600, 400}, .style = WS_POPUP});
  ASSERT_TRUE(host.SelectTool(ToolId::kSendFiles));
  // An upload that a closed port refuses at once.
  CSettingsTree& settings = tools.FindById(ToolId::kSendFiles)->Settings();
  settings.SetInt(kKeySendMode, SendMode::kFtp);
  settings.SetText(kKeySendFTPServer, L"127.0.0.1");
  settings.SetInt(kKeySendFTPPort, 9);

  const auto reports = [&] {
    for (MSG message; PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);) DispatchMessageW(&message);
    const HWND log = GetDlgItem(status->PageWindow().Handle(), IDC_SEND_LOG);
    return dynamic_cast<CGroupList&>(*CWindow::FromHandle(log)).GetItemCount();
  };
  for (size_t send = 1; send <= 2; ++send) {
    ASSERT_TRUE(host.OnNext());
    EXPECT_EQ(reports(), send);
    ASSERT_TRUE(host.OnPrevious());
  }
  ASSERT_TRUE(host.SelectTool(ToolId::kSendFiles));
  ASSERT_TRUE(host.OnNext());
  EXPECT_EQ(reports(), 1u);
}

}  // namespace
