#include "tools-app/controls/basic/app_dialog.h"

namespace {

int quiet_scopes = 0;

}  // namespace

CCaptionLabel& CAppDialog::Caption(int id, CaptionStyle style) {
  if (auto* known = dynamic_cast<CCaptionLabel*>(FromHandle(Item(id)))) return *known;
  auto label = std::make_unique<CCaptionLabel>();
  label->Attach(Item(id), style);
  return static_cast<CCaptionLabel&>(*controls_.emplace_back(std::move(label)));
}

void CAppDialog::AttachRemaining() {
  for (const CWindowRef& child : Children()) {
    if (FromHandle(child)) continue;
    const int id = child.Id();
    if (child.IsOfClass(WC_BUTTONW)) {
      const DWORD type = child.Style() & BS_TYPEMASK;
      if (type <= BS_DEFPUSHBUTTON) Attached<CIconStatic>(child);
      if (type == BS_GROUPBOX) Attached<CGroupBox>(child);
    } else if (child.IsOfClass(WC_STATICW)) {
      if (id == IDC_PROMPT) Caption(id);
      if ((id == IDC_SEPARATOR || id == IDC_BOTTOM_LINE) && child.Text().empty()) {
        Caption(id, CaptionStyle::kStrip);
      }
    }
  }
}

MessageResult CAppDialog::OnMessage(const WindowMessage& message) {
  if (message.id != WM_INITDIALOG) return CDialog::OnMessage(message);
  const MessageResult result = CDialog::OnMessage(message);
  AttachRemaining();
  return result;
}

bool Ui_EditNotificationsEnabled() { return quiet_scopes == 0; }

CScopedQuietEdits::CScopedQuietEdits() { ++quiet_scopes; }

CScopedQuietEdits::~CScopedQuietEdits() { --quiet_scopes; }
