#pragma once

#include "resources/pdfkorrin3/live_dialog.h"
#include "tools-app/controls/basic/tab_strip.h"
#include "tools-app/controls/pickers/color_picker.h"
#include "tools-app/model/records/page_selection.h"
#include "tools-app/panels/binding/bound_dialog.h"

// A dialog whose edits reach its record at once, and its preview after a pause.
class CLiveDialog : public CBoundDialog {
 public:
  static constexpr int kMillimetres = 1;

  using CBoundDialog::CBoundDialog;

 protected:
  virtual void RefreshPreview() {}
  // Call after changing the record in another way than through a field.
  virtual void RecordChanged();

  void OnEdited(int id) override;
  bool OnCommand(int id, int code) override;
  MessageResult OnNotify(NMHDR& header) override;
  void OnTimer(UINT_PTR id) override;

  // Each of these serves the IDC_LIVE_ control of its name.
  void BindColor(BoundInt color);
  void BindUnits(int* index);
  void BindPageRanges(PageRangeKind* kind, WString* text);
  void BindMacros(uint32_t allowed);
  void CreateTabs(CTabStrip& tabs);

 private:
  CColorPicker picker_;
  int* unit_index_ = nullptr;
  PageRangeKind* ranges_kind_ = nullptr;
  uint32_t macros_ = 0;
};

// A page in the tab strip of such a dialog.
class CLivePage : public CLiveDialog {
 public:
  using CLiveDialog::CLiveDialog;

  // Shows the record anew, after the dialog has replaced it.
  void Load() { ShowFields(); }
  void Save() { fields_.Collect(); }

 protected:
  void RecordChanged() override;
};
