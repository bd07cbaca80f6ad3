#pragma once

#include "resources/pdfkorrin3/fields.h"
#include "tools-app/controls/basic/app_dialog.h"
#include "tools-app/panels/binding/field_binder.h"

// A dialog or panel whose controls are bound to values. It shows them when it opens; a modal one
// collects them on OK. IDC_PROMPT to IDC_FOURTH_PROMPT become headings that follow its width.
class CBoundDialog : public CAppDialog {
 public:
  using CAppDialog::CAppDialog;

  void Retranslate() override;

 protected:
  // Binds the fields, and sets resize rules when more than the headings is to follow the size.
  virtual void InitControls() = 0;
  // Enables and shows what depends on other controls. Runs after ShowFields and after every edit.
  virtual void UpdateControls() {}
  // The user has changed a control, or pressed a button that OnCommand passed on.
  virtual void OnEdited(int /*id*/) {}

  void OnInit() final;
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;
  void OnSize(SIZE client) override;

  void ShowFields();
  bool IsItemChecked(int id) const { return Item(id).IsChecked(); }
  // All controls from the first to the last in tab order, and an up-down behind the last.
  void EnableRange(int first_id, int last_id, bool enabled) const;
  void ShowRange(int first_id, int last_id, bool shown) const;
  // Keeps them at the bottom, besides the resize rules: labels and up-downs have no ids for those.
  void AnchorRangeToBottom(int first_id, int last_id);

  CFieldBinder fields_{this};

 private:
  std::vector<CWindowRef> Range(int first_id, int last_id) const;
  bool NamesRefusedText() const;

  std::vector<CWindowRef> anchored_;
  int first_height_ = 0;
  int anchored_offset_ = 0;
};

// Names the first text kept as no number for a field inside `dialog`, by the field and in the
// sentence of a run that it would stop, and takes the keyboard there; false where none is kept.
bool Ui_NameRefusedFieldText(CWindowRef dialog);
