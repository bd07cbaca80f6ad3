#include <cstdio>

#include "base/text/format.h"
#include "base/text/unicode.h"
#include "imaging/core/iqv_page.h"
#include "imaging/dialogs/iqv_dialogs.h"
#include "resources/pdfkorrin3/lists.h"
#include "tests/gallery/gallery.h"
#include "tools-app/controls/basic/popup_menu.h"
#include "tools-app/controls/prompts/find_dialog.h"
#include "tools-app/controls/prompts/password_dialog.h"
#include "tools-app/controls/prompts/replace_dialog.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/controls/prompts/write_error_dialog.h"
#include "tools-app/pages/send/send_status_page.h"
#include "tools-app/shell/frame/main_frame.h"
#include "tools-app/shell/pdf_save/pdf_properties_sheet.h"
#include "tools-app/shell/pdf_save/pdf_save_dialog.h"
#include "tools-app/shell/preferences/preferences_dialog.h"
#include "ui/message_loop.h"

#include <shellapi.h>

namespace {

constexpr wchar_t kPath[] = L"C:\\windows\\notepad.exe";
constexpr ErrCode kDenied = Err_FromSystem(ERROR_ACCESS_DENIED);

const GalleryEntry message_box("message-box", [] {
  CMessageBoxDlg(
      kBoxQuestion | kBoxYesNo,
      L"A first line.\nA second line, long enough that it has to be broken in two at the "
      L"right edge of the text.\nA last line.",
      L"Look in subfolders")
      .RunModal();
});
const GalleryEntry replace("replace", [] { CReplaceDialog(kPath, true).RunModal(); });
const GalleryEntry replace_one("replace-one", [] { CReplaceDialog(kPath, false).RunModal(); });
const GalleryEntry write_error("write-error", [] { CWriteErrorDialog(kPath, kDenied).RunModal(); });
const GalleryEntry password("password", [] { CPasswordDialog(kPath).RunModal(); });
const GalleryEntry refused_password("refused-password", [] {
  CPasswordDialog dialog(kPath);
  dialog.SetRefused();
  dialog.RunModal();
});
const GalleryEntry pfx_password("pfx-password", [] { CPfxPasswordDialog(kPath).RunModal(); });
const GalleryEntry refused_pfx_password("refused-pfx-password", [] {
  CPfxPasswordDialog dialog(kPath);
  dialog.SetRefused();
  dialog.RunModal();
});
const GalleryEntry find("find", [] { CFindDialog([](auto&, bool) { return true; }).RunModal(); });
const GalleryEntry preferences("preferences", [] { CPreferencesDialog([] {}).RunModal(); });
const GalleryEntry open_image("open-image", [] { IQV_RunOpenDialog(nullptr, {L"."}); });

const GalleryEntry save_image("save-image", [] {
  ImagePagePtr page;
  IQV_CreatePage(8, 8, PagePixelType::kRgb24, 0, &page);
  IQV_SetPageInt(page.get(), kPropFormat, FourCC("JPEG"));
  IQV_RunSaveDialog(nullptr, {page.get(), L"C:\\", L"scan.png"});
});

// As if opened from a button 90 pixels wide above it: selected, checked, disabled and image items.
const GalleryEntry menu("menu", [] {
  const CScopedMenu popup(CreatePopupMenu());
  AppendMenuW(popup.Get(), MF_STRING | MF_HILITE, ID_INPUT_ADD_FILES, L"&Add Files...\tInsert");
  AppendMenuW(popup.Get(), MF_STRING, ID_INPUT_ADD_FOLDER, L"Add &Folder...");
  AppendMenuW(popup.Get(), MF_CHECKED, 2, L"Checked");
  AppendMenuW(popup.Get(), MF_SEPARATOR, 0, nullptr);
  AppendMenuW(popup.Get(), MF_GRAYED, ID_INPUT_REMOVE_SELECTED, L"Remove Selected\tDelete");
  AppendMenuW(popup.Get(), MF_GRAYED, 3, L"Disabled");
  Ui_SetMenuOpener({100, 76, 190, 100});
  // As on a system whose menus have no shadow of their own.
  const CWindowRef sample =
      CreateWindowW(L"#32768", nullptr, WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
  SetClassLongPtrW(sample, GCL_STYLE, GetClassLongPtrW(sample, GCL_STYLE) & ~CS_DROPSHADOW);
  DestroyWindow(sample);
  // Something to cast the shadow on.
  const CGalleryHost host({340, 260});
  ShowWindow(host, SW_SHOWNORMAL);
  // The shadow copies the screen, which shows the host only once the display has drawn it.
  for (int i = 0; i < 50; ++i) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    Sleep(10);
  }
  App_TrackPopupMenu(popup.Get(), POINT{100, 100});
});

const GalleryEntry save_pdf("save-pdf", [] {
  CPdfWriterDocument* created = nullptr;
  PDFW_CreateDocument(&created);
  const PdfwDocumentPtr document(created);
  WString path = L"C:\\report.pdf";
  App_RunPdfSaveDialog(document.get(), &path, true);
});

// For each argument "BITS:PERMISSIONS" (the key length, and the permissions in hexadecimal),
// a document of those rights, whose properties are shown, applied by their OK, and written to
// rights-N.pdf, N counting from 1; Cancel writes nothing. A line a document says so.
const GalleryEntry save_pdf_rights("save-pdf-rights", [] {
  int count = 0;
  const LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 2; i < count; ++i) {
    const WString row = arguments[i];
    const size_t colon = row.find(L':');
    CPdfWriterDocument* created = nullptr;
    PDFW_CreateDocument(&created);
    const PdfwDocumentPtr document(created);
    CPdfWriterPage* page = nullptr;
    PDFW_AddPage(document.get(), 200, 100, &page);
    PDFW_SetPasswords(document.get(), true, "", "owner");
    PDFW_SetEncryption(document.get(), std::stoi(row.substr(0, colon)),
                       std::stoul(row.substr(colon + 1), nullptr, 16));
    const bool applied = CPdfPropertiesSheet(document.get()).RunModal() == IDOK;
    const WString path = Str_Format(L"rights-%d.pdf", i - 1);
    const ErrCode saved = applied ? PDFW_SaveToFile(document.get(), path) : kOk;
    std::printf("%s %d\n", applied ? "written" : "cancelled", static_cast<int>(saved));
    std::fflush(stdout);
  }
  LocalFree(const_cast<LPWSTR*>(arguments));
});

// Next runs a stage that asks every question, prints the answers and then waits to be cancelled.
class CQuestionsPage : public CWindowPage {
 public:
  explicit CQuestionsPage(CWizardFrame& frame) : CWindowPage(frame, L"Questions") {}

  PageMove CanGoNext() override { return PageMove::kAllow; }
  PageLeave OnLeaveForward() override {
    Frame().RunOnWorker(RunStage);
    return PageLeave::kStayAndFail;
  }

 private:
  static bool RunStage(CStageListener& listener) {
    CStageProgress progress(listener, StageBar::kOverall, 4, L"Working");
    listener.SetText(StageBar::kOverall, kPath);
    WString text;
    listener.AskPassword(kPath, false, &text);
    std::printf("password %s\n", Str_ToUtf8(text).c_str());
    std::printf("replace %d\n", static_cast<int>(listener.AskReplace(&(text = kPath))));
    std::printf("write error %d\n", static_cast<int>(listener.AskWriteError(kDenied, &text)));
    while (progress.MoveTo(3)) Sleep(1);
    std::puts("cancelled");
    return false;
  }
};

// The main frame, on the Split/Merge tool, with a wizard of the one page.
template <typename Page>
void RunOnePageWizard() {
  App_GetSettings().Register(L"Application");
  CToolRegistry tools;
  CMainFrame frame(tools, [](CWizardFrame& wizard) {
    WizardPages pages;
    pages.push_back(std::make_unique<Page>(wizard));
    return pages;
  });
  frame.Open(SW_SHOWNORMAL);
  frame.SelectTool(ToolId::kSplitMerge);
  Ui_RunMessageLoop();
}

const GalleryEntry stage("stage", RunOnePageWizard<CQuestionsPage>);

// The log of a sending in its filled box; with no tool to run, its entry is a failure.
const GalleryEntry send_status("send-status", RunOnePageWizard<CSendStatusPage>);

}  // namespace
