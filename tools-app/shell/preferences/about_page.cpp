#include "tools-app/shell/preferences/about_page.h"

#include "base/win/version_resource.h"
#include "resources/pdfkorrin3/frame.h"
#include "resources/pdfkorrin3/pictures.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/settings/app_util.h"
#include "ui/draw/resource_picture.h"
#include "ui/translation.h"

namespace {

constexpr wchar_t kHelpTopic[] = L"about_pdf_korrin_3_5.htm";

std::wstring VersionLine() {
  const std::wstring version = Sys_GetVersionText(L"FileVersion");
  const size_t dot = version.rfind(L'.');
  const std::wstring line =
      Str_Format(L"%s: %s %s %s", Ui_Translate(L"Version"), version.substr(0, dot),
                 Ui_Translate(L"Build"), version.substr(dot + 1));
  const std::wstring special = Sys_GetVersionText(L"SpecialBuild");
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
  if (Err_Succeeded(Ui_LoadResourceStream(&picture_, IDP_ABOUT, L"PNG"))) {
    Picture().SetPicture(picture_.get());
  } else {
    Picture().SetIcon(IDI_PROGRAM);
  }
  Button(IDC_ABOUT_HELP).SetIcon(IDI_HELP);
  Retranslate();
}

void CAboutPage::Retranslate() {
  CAppDialog::Retranslate();
  Item(IDC_ABOUT_VERSION).SetText(VersionLine());
}

bool CAboutPage::OnCommand(int id, int) {
  if (id == IDC_ABOUT_HELP) App_OpenHelp(kHelpTopic);
  return true;
}
