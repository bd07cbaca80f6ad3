#include "tools-app/shell/preferences/about_page.h"

#include "resources/pdfkorrin3/frame.h"
#include "tools-app/settings/app_util.h"
#include "ui/translation.h"

namespace {

constexpr wchar_t kHelpTopic[] = L"about_pdf_korrin_3_5.htm";

// A text of the program's version resource; empty when there is none.
std::wstring VersionValue(std::wstring_view name) {
  const HRSRC resource = FindResourceW(nullptr, MAKEINTRESOURCEW(VS_VERSION_INFO), RT_VERSION);
  if (!resource) return {};
  // The query may write into its block.
  const auto* start = static_cast<const uint8_t*>(LockResource(LoadResource(nullptr, resource)));
  Bytes block(start, start + SizeofResource(nullptr, resource));
  block.resize(2 * block.size());

  void* value = nullptr;
  UINT length = 0;
  if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length)) return {};
  const auto* language = static_cast<const WORD*>(value);
  const std::wstring path =
      Str_Format(L"\\StringFileInfo\\%04x%04x\\%s", language[0], language[1], name);
  if (!VerQueryValueW(block.data(), path.c_str(), &value, &length) || !length) return {};
  return static_cast<const wchar_t*>(value);
}

std::wstring VersionLine() {
  const std::wstring version = VersionValue(L"FileVersion");
  const size_t dot = version.rfind(L'.');
  const std::wstring line =
      Str_Format(L"%s: %s %s %s", Ui_Translate(L"Version"), version.substr(0, dot),
                 Ui_Translate(L"Build"), version.substr(dot + 1));
  const std::wstring special = VersionValue(L"SpecialBuild");
  return special.empty() ? line : Str_Format(L"%s [%s]", line, special);
}

}  // namespace

CAboutPage::CAboutPage() : CAppDialog(IDD_ABOUT) {}

void CAboutPage::OnInit() {
  title_font_ = Ui_CreateFont(kFaceArial, 19, FW_BOLD);
  subtitle_font_ = Ui_CreateFont(kFaceArial, 7, FW_BOLD);
  Item(IDC_ABOUT_TITLE).SetFont(title_font_.Get());
  Item(IDC_ABOUT_SUBTITLE).SetFont(subtitle_font_.Get());
  home_link_.Attach(Item(IDC_ABOUT_HOME), Item(IDC_ABOUT_HOME).Text());
  support_link_.Attach(Item(IDC_ABOUT_SUPPORT), Item(IDC_ABOUT_SUPPORT).Text());
  Picture().SetIcon(IDI_PROGRAM);
  Button(IDC_ABOUT_HELP).SetIcon(IDI_HELP);
  Retranslate();
}

void CAboutPage::Retranslate() {
  CAppDialog::Retranslate();
  Item(IDC_ABOUT_VERSION).SetText(VersionLine());
}

bool CAboutPage::OnCommand(int id, int) {
  if (id == IDC_ABOUT_HELP) App_ShowHelp(kHelpTopic);
  return true;
}
