#include "tools-app/panels/send/ftp_panel.h"

#include "resources/pdfkorrin3/panels/send_panels.h"

CFtpPanel::CFtpPanel(CSettingsTree& settings) : COptionPanel(IDD_FTP, settings) {}

void CFtpPanel::InitControls() {
  fields_.Text(IDC_UPLOAD_SERVER, Setting(kKeySendFTPServer));
  fields_.Int(IDC_UPLOAD_PORT, Setting(kKeySendFTPPort), kAnyTypedInt, kPortArrows);
  fields_.Text(IDC_UPLOAD_USER, Setting(kKeySendFTPUserName));
  fields_.Text(IDC_UPLOAD_PASSWORD, Setting(kKeySendFTPPassword));
  fields_.Check(IDC_UPLOAD_PASSIVE, Setting(kKeySendFTPPassive));
}
