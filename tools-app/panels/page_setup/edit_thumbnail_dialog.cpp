#include "tools-app/panels/page_setup/edit_thumbnail_dialog.h"

#include "resources/pdfkorrin3/panels/page_panels.h"
#include "tools-app/controls/prompts/image_chooser.h"
#include "ui/translation.h"

CEditThumbnailDialog::CEditThumbnailDialog(int page_index)
    : CBoundDialog(IDD_EDIT_THUMBNAIL), page_index_(page_index) {}

void CEditThumbnailDialog::InitControls() {
  SetText(Ui_Format(L"Edit Thumbnail for Page #%d...", page_index_ + 1));
  Picture().SetIcon(IDI_NUMBERING);
  fields_.Text(IDC_THUMB_FILE, &file_name);
  fields_.Check(IDC_THUMB_SCALE, &scale);
  fields_.Check(IDC_THUMB_KEEP_ASPECT, &keep_aspect);
}

void CEditThumbnailDialog::UpdateControls() {
  EnableItems({IDC_THUMB_SCALE, IDC_THUMB_KEEP_ASPECT, IDOK}, !Item(IDC_THUMB_FILE).Text().empty());
}

void CEditThumbnailDialog::OnEdited(int id) {
  if (id != IDC_THUMB_BROWSE) return;
  if (const auto path = App_BrowseImageFile(file_name, window_))
    Item(IDC_THUMB_FILE).SetText(*path);
}
