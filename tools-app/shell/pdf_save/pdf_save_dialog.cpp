#include "tools-app/shell/pdf_save/pdf_save_dialog.h"

#include "base/text/path.h"
#include "resources/pdfkorrin3/pdf_save.h"
#include "tools-app/shell/pdf_save/pdf_properties_sheet.h"
#include "ui/file_dialog.h"

namespace {

constexpr SIZE kPaneSize = {84, 18};

class CPropertiesButtonPane : public CAppDialog {
 public:
  explicit CPropertiesButtonPane(CPdfWriterDocument* document)
      : CAppDialog(IDD_PDF_SAVE_PANE), document_(document) {}

 protected:
  bool OnCommand(int id, int) override {
    if (id == IDC_PDF_PROPERTIES) CPdfPropertiesSheet(document_).RunModal();
    return true;
  }

 private:
  CPdfWriterDocument* document_;
};

class CPdfSaveDialog : public CFileDialogEx {
 public:
  CPdfSaveDialog(Options options, CPdfWriterDocument* document)
      : CFileDialogEx(std::move(options)), pane_(document) {}

 protected:
  void OnInitDone(CWindowRef place) override {
    pane_.CreateModeless(place);
    pane_.Show();
  }

 private:
  CPropertiesButtonPane pane_;
};

}  // namespace

bool App_RunPdfSaveDialog(CPdfWriterDocument* document, WString* path, bool ask_overwrite) {
  const DWORD flags = OFN_PATHMUSTEXIST | (ask_overwrite ? OFN_OVERWRITEPROMPT : 0);
  CPdfSaveDialog dialog(
      {.save = true,
       .folder = WString(Path_Folder(*path)),
       .file_name = WString(Path_FileName(*path)),
       .default_extension = L"pdf",
       .flags = flags,
       .filters = {{L"Adobe PDF Files (*.pdf)", L"*.pdf"}, {L"All Files (*.*)", L"*.*"}},
       .pane_size = kPaneSize},
      document);
  if (!dialog.DoModal()) return false;
  *path = dialog.Path();
  return true;
}
