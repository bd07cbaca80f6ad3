#include "tools-app/panels/files/image_file_type_panel.h"

#include "imaging/codecs/iqv_image.h"
#include "imaging/core/iqv_page.h"
#include "resources/pdfkorrin3/panels/file_panels.h"
#include "tools-app/controls/file_list/file_type_cache.h"
#include "tools-app/model/records/image_extraction_settings.h"
#include "ui/translation.h"

namespace {

constexpr int32_t kAutomaticImageType = 0;
constexpr int32_t kMissing = -1;

int32_t GetProperty(const CImagePage* page, uint32_t key) {
  int32_t value = kMissing;
  IQV_GetPageInt(page, key, &value);
  return value;
}

}  // namespace

CImageFileTypePanel::CImageFileTypePanel(bool multi_page)
    : CBoundDialog(IDD_IMAGE_FILE_TYPE), multi_page_(multi_page) {}

void CImageFileTypePanel::InitControls() {
  pane_.CreateInPlaceOf(Item(IDC_FILE_TYPE_OPTIONS));
  FillFormats();
  Retranslate();
  SetResizeRules({{IDC_FILE_TYPE_CAPTION, kSizeX},
                  {IDC_FILE_TYPE_FORMAT, kSizeX},
                  {IDC_FILE_TYPE_AUTOMATIC, kSizeX},
                  {IDC_FILE_TYPE_OPTIONS, kSizeX | kSizeY}});
}

void CImageFileTypePanel::FillFormats() {
  const uint32_t needed = kCodecWrites | (multi_page_ ? kCodecMultiPage : 0);
  for (int32_t index = 0; index < IQV_GetCodecCount(); ++index) {
    uint32_t flags = 0;
    uint32_t format = 0;
    IQV_GetCodecFlags(index, &flags);
    IQV_GetCodecFormatId(index, &format);
    if ((flags & needed) == needed)
      Combo(IDC_FILE_TYPE_FORMAT).Add(IQV_GetCodecName(index), format);
  }
}

void CImageFileTypePanel::Retranslate() {
  CBoundDialog::Retranslate();
  Item(IDC_FILE_TYPE_CAPTION)
      .SetText(
          Ui_Translate(multi_page_ ? L"Multi-page Image(s) type:" : L"Single-page Image(s) type:"));
  pane_.Retranslate();
}

void CImageFileTypePanel::Update(CImagePage* option_set) {
  option_set_ = option_set;
  Item(IDC_FILE_TYPE_AUTOMATIC)
      .SetChecked(GetProperty(option_set, kPropImageType) == kAutomaticImageType);
  Combo(IDC_FILE_TYPE_FORMAT).SelectData(GetProperty(option_set, kPropFormat));
  OnFormatChanged();
  UpdateControls();
}

void CImageFileTypePanel::StoreOptions() {
  if (!option_set_) return;
  pane_.CopyValuesTo(option_set_);
  if (IsItemChecked(IDC_FILE_TYPE_AUTOMATIC)) {
    IQV_SetPageInt(option_set_, kPropImageType, kAutomaticImageType);
  }
}

void CImageFileTypePanel::UpdateControls() {
  pane_.Enable(!IsItemChecked(IDC_FILE_TYPE_AUTOMATIC));
}

void CImageFileTypePanel::OnEdited(int id) {
  if (id == IDC_FILE_TYPE_FORMAT) OnFormatChanged();
}

void CImageFileTypePanel::OnFormatChanged() {
  const auto format = static_cast<uint32_t>(Combo(IDC_FILE_TYPE_FORMAT).SelectedData());
  pane_.ShowFormat(format, option_set_);
  StoreOptions();
  const WString extension =
      Ui_GetCodecFilterText(App_FindCodecIndex(format), /*first_only=*/true, /*strip=*/true);
  Picture().SetIcon(CFileTypeCache::Instance().Lookup(extension).LargeIcon(),
                    FileTypeEntry::kLargeSize);
}
