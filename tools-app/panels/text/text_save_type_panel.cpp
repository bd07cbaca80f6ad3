#include "tools-app/panels/text/text_save_type_panel.h"

#include "resources/pdfkorrin3/text_output.h"
#include "tools-app/controls/file_list/file_type_cache.h"
#include "tools-app/model/text/code_page_names.h"
#include "tools-app/panels/pdf/image_class_fields.h"

namespace {

// In the order of the stored types.
constexpr std::wstring_view kExtensions[] = {L"rtf", L"doc", L"txt"};
constexpr size_t kPlainText = 2;

constexpr std::pair<int, int32_t> kNamedEncodings[] = {{IDC_OUTPUT_UNICODE, kCodePageChoiceUnicode},
                                                       {IDC_OUTPUT_ANSI, kCodePageChoiceAnsi},
                                                       {IDC_OUTPUT_OEM, kCodePageChoiceOem}};

class CImagesInsertionDialog final : public CBoundDialog {
 public:
  explicit CImagesInsertionDialog(GraphicsSettings* graphics)
      : CBoundDialog(IDD_IMAGES_INSERTION), graphics_(graphics) {}

 private:
  void InitControls() override {
    Picture().SetIcon(IDI_EDIT_IMAGE);
    Ui_BindImageClassFields(*this, fields_, graphics_);
  }
  void UpdateControls() override { Ui_UpdateImageClassFields(*this); }

  GraphicsSettings* graphics_;
};

}  // namespace

CTextSaveTypePanel::CTextSaveTypePanel(CSettingsTree& settings)
    : COptionPanel(IDD_TEXT_SAVE_TYPE, settings) {}

void CTextSaveTypePanel::InitControls() {
  fields_.IndexChoice(
      IDC_OUTPUT_TYPE, Setting(kKeyExtractionTextType),
      {L"Rich Text Format (*.rtf)", L"Microsoft Word Document (*.doc)", L"Plain Text (*.txt)"});
  fields_.IndexChoice(IDC_OUTPUT_SPACES, Setting(kKeyExtractionTextWordSpaceMode),
                      {L"None", L"Auto (Proportional)", L"Single"});
  fields_.Check(IDC_OUTPUT_INCLUDE_IMAGES, Setting(kKeyExtractionTextRTFGraphicsInclude));
  fields_.Radios({IDC_OUTPUT_AUTO, IDC_OUTPUT_JPEG, IDC_OUTPUT_PNG},
                 Setting(kKeyExtractionTextRTFGraphicsFormat));
  BindEncoding();
}

void CTextSaveTypePanel::BindEncoding() {
  for (const CodePageInfo& info : CCodePageNames().Enumerate()) {
    Combo(IDC_OUTPUT_CODE_PAGE).Add(info.description, info.code_page);
  }
  CSettingsEntry& entry = Setting(kKeyExtractionTextPlainCodePage);
  const auto show = [&entry, this] {
    bool named = false;
    for (const auto& [id, encoding] : kNamedEncodings) {
      Item(id).SetChecked(encoding == entry.GetInt());
      named |= encoding == entry.GetInt();
    }
    Item(IDC_OUTPUT_OTHER).SetChecked(!named);
    SelectCodePage(entry.GetInt());
  };
  fields_.Custom(
      show, [this] { return std::to_wstring(ChosenEncoding().value_or(INT32_MIN)); },
      [&entry, this] { return ChosenEncoding() && entry.SetInt(*ChosenEncoding()); });
}

std::optional<int32_t> CTextSaveTypePanel::ChosenEncoding() const {
  for (const auto& [id, encoding] : kNamedEncodings) {
    if (IsItemChecked(id)) return encoding;
  }
  const CComboBox list = Combo(IDC_OUTPUT_CODE_PAGE);
  if (list.Selection() < 0) return std::nullopt;
  return static_cast<int32_t>(list.SelectedData());
}

void CTextSaveTypePanel::SelectCodePage(int32_t encoding) const {
  const CComboBox list = Combo(IDC_OUTPUT_CODE_PAGE);
  if (!list.SelectData(CCodePageNames(encoding).GetCodePage())) list.Select(-1);
}

void CTextSaveTypePanel::UpdateControls() {
  const size_t type = Combo(IDC_OUTPUT_TYPE).SelectedData();
  Picture().SetIcon(CFileTypeCache::Instance().Lookup(kExtensions[type]).LargeIcon(),
                    FileTypeEntry::kLargeSize);
  ShowRange(IDC_OUTPUT_ENCODING_GROUP, IDC_OUTPUT_CODE_PAGE, type == kPlainText);
  ShowRange(IDC_OUTPUT_IMAGES_GROUP, IDC_OUTPUT_ADVANCED, type != kPlainText);
  Item(IDC_OUTPUT_CODE_PAGE).Enable(IsItemChecked(IDC_OUTPUT_OTHER));
  EnableRange(IDC_OUTPUT_AUTO, IDC_OUTPUT_ADVANCED, IsItemChecked(IDC_OUTPUT_INCLUDE_IMAGES));
}

void CTextSaveTypePanel::OnEdited(int id) {
  for (const auto& [button, encoding] : kNamedEncodings) {
    if (id == button) SelectCodePage(encoding);
  }
  if (id != IDC_OUTPUT_ADVANCED) return;
  RtfGraphicsSettings stored;
  Set_LoadRtfGraphics(&stored, settings_);
  RtfGraphicsSettings edited = stored;
  if (CImagesInsertionDialog(&edited).RunModal() != IDOK || edited == stored) return;
  Set_SaveRtfGraphics(edited, settings_, true);
  images_changed_ = true;
}

bool CTextSaveTypePanel::Save() {
  const bool changed = COptionPanel::Save();
  return std::exchange(images_changed_, false) || changed;
}
