#pragma once

#include <memory>

#include "resources/pdfkorrin3/common.h"
#include "resources/pdfkorrin3/icons.h"
#include "tools-app/controls/basic/caption_label.h"
#include "tools-app/controls/basic/group_box.h"
#include "tools-app/controls/basic/icon_picture.h"
#include "tools-app/controls/basic/icon_static.h"
#include "ui/dialog.h"

// The base of the program's dialogs, pages and panels. After OnInit it gives our look to every push
// button and group box that has no object yet, makes IDC_PROMPT a heading, and makes an empty
// IDC_SEPARATOR or IDC_BOTTOM_LINE a strip.
class CAppDialog : public CDialog {
 public:
  using CDialog::CDialog;

  // The control's object, attached on first use and owned by the dialog.
  CIconStatic& Button(int id) { return Attached<CIconStatic>(Item(id)); }
  CIconPicture& Picture(int id = IDC_PICTURE) { return Attached<CIconPicture>(Item(id)); }
  CGroupBox& GroupBox(int id) { return Attached<CGroupBox>(Item(id)); }
  CCaptionLabel& Caption(int id, CaptionStyle style = CaptionStyle::kHeading);

 protected:
  MessageResult OnMessage(const WindowMessage& message) override;

 private:
  template <typename Control>
  Control& Attached(CWindowRef window) {
    if (auto* known = dynamic_cast<Control*>(FromHandle(window))) return *known;
    auto control = std::make_unique<Control>();
    control->Subclass(window);
    return static_cast<Control&>(*controls_.emplace_back(std::move(control)));
  }
  void AttachRemaining();

  std::vector<std::unique_ptr<CWindow>> controls_;
};

// Whether edit controls report their changes: not while the program itself fills them.
bool Ui_EditNotificationsEnabled();

class CScopedQuietEdits {
 public:
  CScopedQuietEdits();
  CScopedQuietEdits(const CScopedQuietEdits&) = delete;
  CScopedQuietEdits& operator=(const CScopedQuietEdits&) = delete;
  ~CScopedQuietEdits();
};
