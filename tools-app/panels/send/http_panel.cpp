#include "tools-app/panels/send/http_panel.h"

#include "resources/pdfkorrin3/panels/send_panels.h"
#include "tools-app/tools/send/send_mode.h"

namespace {

constexpr std::pair<int, WStringView> kTexts[] = {
    {IDC_UPLOAD_SERVER, kKeySendHTTPServer},     {IDC_UPLOAD_USER, kKeySendHTTPUserName},
    {IDC_UPLOAD_PASSWORD, kKeySendHTTPPassword}, {IDC_UPLOAD_FIELD, kKeySendHTTPField},
    {IDC_PROXY_SERVER, kKeySendPROXYServer},     {IDC_PROXY_USER, kKeySendPROXYUserName},
    {IDC_PROXY_PASSWORD, kKeySendPROXYPassword},
};

}  // namespace

CHttpPanel::CHttpPanel(CSettingsTree& settings) : COptionPanel(IDD_HTTP, settings) {}

void CHttpPanel::InitControls() {
  for (const auto& [id, key] : kTexts) fields_.Text(id, Setting(key));
  fields_.Int(IDC_UPLOAD_PORT, Setting(kKeySendHTTPPort), kAnyTypedInt, kPortArrows);
  fields_.Int(IDC_PROXY_PORT, Setting(kKeySendPROXYPort), kAnyTypedInt, kPortArrows);
  const BoundInt access(
      [this] { return static_cast<int32_t>(Set_LoadProxyAccess(settings_)); },
      [this](int32_t type) { Set_SaveProxyAccess(static_cast<WrlAccessType>(type), settings_); });
  fields_.Choice(IDC_PROXY_TYPE, access,
                 {{L"Use IE Settings", WrlAccessType::kSystem},
                  {L"Direct Connection", WrlAccessType::kDirect},
                  {L"Via named Proxy", WrlAccessType::kProxy}});
}

void CHttpPanel::UpdateControls() {
  const auto access = static_cast<WrlAccessType>(Combo(IDC_PROXY_TYPE).SelectedData());
  EnableRange(IDC_PROXY_SERVER_LABEL, IDC_PROXY_PASSWORD, access == WrlAccessType::kProxy);
}
