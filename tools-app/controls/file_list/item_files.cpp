#include "tools-app/controls/file_list/item_files.h"

#include "base/io/file_system.h"
#include "base/io/replacing_file.h"
#include "base/text/path.h"
#include "imaging/dialogs/iqv_dialogs.h"
#include "tools-app/controls/prompts/image_chooser.h"
#include "tools-app/controls/prompts/replace_dialog.h"
#include "tools-app/controls/prompts/ui_requests.h"
#include "tools-app/model/items/file_item_list.h"
#include "tools-app/model/items/input_file_item.h"
#include "tools-app/model/items/item_walks.h"
#include "tools-app/settings/keys.h"

namespace {

constexpr int64_t kCopyBlockSize = 1 << 20;

// Remembers the folder, and asks before a file is replaced.
bool AcceptTarget(const std::wstring& target, CSettingsTree& settings) {
  if (target.empty()) return false;
  settings.SetText(kKeyGeneralDestinationFolderName, Path_Folder(target));
  CReplaceDialog question(target, false);
  return !File_Exists(target) || App_RunModal(question) == IDYES;
}

ErrCode CopyFileTo(const std::wstring& source, const std::wstring& target) {
  if (Path_SameFile(source, target)) return kOk;
  CReplacingFile copy;
  RETURN_IF_FAILED(copy.Open(target));
  CFileStream input;
  RETURN_IF_FAILED(input.OpenForReading(source));
  Bytes block;
  while (input.GetRemaining() != 0) {
    block.resize(std::min(input.GetRemaining(), kCopyBlockSize));
    RETURN_IF_FAILED(input.Read(block));
    RETURN_IF_FAILED(copy.Stream().Write(block));
  }
  return copy.Commit();
}

// `first` carries the format and its options, which the other pages take over.
ErrCode WriteImage(CInputFileItem& file, ImagePagePtr first, const std::wstring& target) {
  ImagePtr image;
  const CImagePage* options = first.get();
  RETURN_IF_FAILED(IQV_CreateImage(&image));
  RETURN_IF_FAILED(IQV_InsertPage(image.get(), kImgAppend, std::move(first)));
  for (uint32_t i = 1; i < file.GetPageCount(); ++i) {
    ImagePagePtr page = file.GetPageItem(i)->HandOut();
    if (!page) return file.GetPageItem(i)->GetResult();
    int32_t dpi_x = 0;
    int32_t dpi_y = 0;
    IQV_GetPageDpi(page.get(), &dpi_x, &dpi_y);
    IQV_CopyPageProperties(page.get(), options);
    IQV_SetPageInt(page.get(), kPropDpiX, dpi_x);
    IQV_SetPageInt(page.get(), kPropDpiY, dpi_y);
    RETURN_IF_FAILED(IQV_InsertPage(image.get(), kImgAppend, std::move(page)));
  }
  // The target may be the source itself.
  if (file.HasFlag(kItemFromFile)) file.Close();
  return IQV_SaveImageToFile(image.get(), target);
}

}  // namespace

std::vector<std::wstring> Ui_AskForInputFiles(HWND owner, FileContent content,
                                              CSettingsTree& settings) {
  const std::wstring folder = settings.GetText(kKeyGeneralSourceFolderName);
  std::vector<std::wstring> files;
  if (content == FileContent::kImages) {
    files = IQV_RunOpenDialog(owner, {folder, true, App_GetOpenDialogKey()});
  } else if (CFileDialogEx dialog({.folder = folder,
                                   .flags = OFN_ALLOWMULTISELECT,
                                   .filters = Ui_GetFileFilters(content)});
             dialog.DoModal(owner)) {
    files = dialog.Paths();
  }
  if (!files.empty()) settings.SetText(kKeyGeneralSourceFolderName, Path_Folder(files.front()));
  return files;
}

void Ui_SaveItemAs(HWND owner, const ItemPtr& item, FileContent content, CSettingsTree& settings) {
  const auto lock = App_GetFileList().Lock();
  const CPathInfo* record = Ui_GetItemFileRecord(item.get());
  if (!record) return;
  const std::wstring source = record->Path();
  const std::wstring name(record->GetOrMain(PathRole::kShown).Name());
  const std::wstring folder = settings.GetText(kKeyGeneralDestinationFolderName);

  std::wstring target;
  ErrCode result = kOk;
  if (content == FileContent::kImages) {
    CInputFileItem* file = Ui_GetInputFileItem(item.get(), true);
    ImagePagePtr first = file && file->Open() ? file->GetPageItem(0)->HandOut() : nullptr;
    if (!first) return;
    target = IQV_RunSaveDialog(
        owner, {first.get(), folder, name, file->GetPageCount() > 1, App_GetSaveDialogKey()});
    if (AcceptTarget(target, settings)) result = WriteImage(*file, std::move(first), target);
    if (file->HasFlag(kItemFromFile)) file->Close();
  } else {
    CFileDialogEx dialog({.save = true,
                          .folder = folder,
                          .file_name = name,
                          .default_extension = Str_FileExtension(name),
                          .filters = Ui_GetFileFilters(content)});
    if (dialog.DoModal(owner)) target = dialog.Path();
    if (AcceptTarget(target, settings)) result = CopyFileTo(source, target);
  }
  if (Err_Failed(result)) App_ErrorBoxF(result, L"Cannot Save file '%s'\nas '%s'", source, target);
  // The file was written, without what its format could not hold.
  if (Err_IsWarning(result)) App_AskMessageBox(result, kBoxWarning | kBoxOk, target);
}
