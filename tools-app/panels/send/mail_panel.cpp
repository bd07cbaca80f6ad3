#include "tools-app/panels/send/mail_panel.h"

#include "resources/pdfkorrin3/panels/send_panels.h"
#include "tools-app/tools/send/send_mode.h"

namespace {

constexpr std::pair<int, WStringView> kTexts[] = {
    {IDC_MAIL_FROM, kKeySendMailFrom},       {IDC_MAIL_TO, kKeySendMailTo},
    {IDC_MAIL_CC, kKeySendMailCC},           {IDC_MAIL_SUBJECT, kKeySendMailSubject},
    {IDC_MAIL_CONTENT, kKeySendMailContent}, {IDC_MAIL_SERVER, kKeySendSMTPServer},
    {IDC_MAIL_USER, kKeySendSMTPUserName},   {IDC_MAIL_PASSWORD, kKeySendSMTPPassword},
};

}  // namespace

CMailPanel::CMailPanel(CSettingsTree& settings) : COptionPanel(IDD_MAIL, settings) {}

void CMailPanel::InitControls() {
  accounts_ = App_ReadDriverMailAccounts();
  for (size_t index = 0; index < accounts_.size(); ++index) {
    Combo(IDC_MAIL_SERVER).Add(accounts_[index].server, index);
  }
  for (const auto& [id, key] : kTexts) fields_.Text(id, Setting(key));
  fields_.Int(IDC_MAIL_PORT, Setting(kKeySendSMTPPort), kAnyTypedInt, kPortArrows);
  fields_.Check(IDC_MAIL_NEED_AUTH, Setting(kKeySendSMTPNeedAuth));
  fields_.Check(IDC_MAIL_NEED_TLS, Setting(kKeySendSMTPNeedTLS));
  SetResizeRules({{IDC_PROMPT, kSizeX},
                  {IDC_MAIL_FROM, kSizeX},
                  {IDC_MAIL_TO, kSizeX},
                  {IDC_MAIL_CC, kSizeX},
                  {IDC_MAIL_SUBJECT, kSizeX},
                  {IDC_MAIL_CONTENT, kSizeX | kSizeY},
                  {IDC_SECOND_PROMPT, kSizeX | kMoveY}});
  AnchorRangeToBottom(IDC_MAIL_SERVER_LABEL, IDC_MAIL_NEED_TLS);
  ShowMode(false);
}

void CMailPanel::Load() {
  ShowFields();
  ShowMode(settings_.GetInt<SendMode>(kKeySendMode) == SendMode::kSmtp);
}

void CMailPanel::ShowMode(bool smtp) { ShowRange(IDC_SECOND_PROMPT, IDC_MAIL_NEED_TLS, smtp); }

void CMailPanel::UpdateControls() {
  EnableRange(IDC_MAIL_USER_LABEL, IDC_MAIL_NEED_TLS, IsItemChecked(IDC_MAIL_NEED_AUTH));
}

bool CMailPanel::OnCommand(int id, int code) {
  if (id == IDC_MAIL_SERVER && code == CBN_SELCHANGE) FillServerFields();
  return COptionPanel::OnCommand(id, code);
}

void CMailPanel::FillServerFields() {
  const size_t index = Combo(IDC_MAIL_SERVER).SelectedData(-1);
  if (index >= accounts_.size()) return;
  const DriverMailAccount& account = accounts_[index];
  Ui_SetDlgItemInt(*this, IDC_MAIL_PORT, account.port);
  Item(IDC_MAIL_USER).SetText(account.user);
  Item(IDC_MAIL_PASSWORD).SetText(account.password);
  Item(IDC_MAIL_NEED_AUTH).SetChecked(account.needs_login);
  Item(IDC_MAIL_NEED_TLS).SetChecked(account.secure);
}
