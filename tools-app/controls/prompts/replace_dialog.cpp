#include "tools-app/controls/prompts/replace_dialog.h"

#include "base/io/file_system.h"
#include "base/text/path.h"
#include "tools-app/controls/prompts/file_texts.h"
#include "tools-app/settings/app_util.h"
#include "ui/translation.h"

void CReplaceDialog::OnInit() {
  Picture(IDC_PROMPT_ICON).SetIcon(IDI_REPLACE_FILE);
  Item(IDC_PROMPT_HEADLINE)
      .SetText(Ui_Format(L"The Folder '%s' already contains the File '%s':", Path_Folder(Path()),
                         Path_FileName(Path())));

  // A folder cannot be replaced by a file: only the answers that write elsewhere or nothing stay.
  if (File_IsFolder(Path())) {
    Item(IDC_PROMPT_DETAIL).SetText(App_GetErrorText(kErrIsFolder));
    Item(IDYES).Enable(false);
    Item(IDC_YES_TO_ALL).Enable(false);
    if (!offer_all_) ReduceToYesNo();
    return;
  }

  WIN32_FILE_ATTRIBUTE_DATA file = {};
  FILETIME local_time = {};
  if (GetFileAttributesExW(Path().c_str(), GetFileExInfoStandard, &file)) {
    FileTimeToLocalFileTime(&file.ftLastWriteTime, &local_time);
  }
  const uint64_t size = static_cast<uint64_t>(file.nFileSizeHigh) << 32 | file.nFileSizeLow;
  Item(IDC_PROMPT_DETAIL)
      .SetText(Ui_Format(L"Size: %s\nModified: %s", App_FormatFileSize(size),
                         App_FormatFileTime(local_time)));
  if (!offer_all_) ReduceToYesNo();
}

void CReplaceDialog::ReduceToYesNo() {
  Item(IDYES).SetBounds(Item(IDC_NO_TO_ALL).Bounds());
  Item(IDNO).SetBounds(Item(IDCANCEL).Bounds());
  ShowItems({IDC_YES_TO_ALL, IDC_NO_TO_ALL, IDCANCEL, IDC_AUTOMATIC, IDC_SAVE_AS, IDC_SEPARATOR},
            false);
  const SIZE outer = Rect_Size(ScreenRect());
  Resize({outer.cx, outer.cy - (ClientRect().bottom - Item(IDC_SEPARATOR).Bounds().top)});
}

bool CReplaceDialog::OnCommand(int id, int code) {
  // Escape comes as IDCANCEL: with no Cancel to take it, it answers nothing, as in the message
  // boxes, rather than No for the user.
  if (id == IDCANCEL && !offer_all_) return true;
  return CFileQuestionDialog::OnCommand(id, code);
}
