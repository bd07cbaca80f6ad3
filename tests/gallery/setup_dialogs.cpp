#include "tools-app/panels/setup_dialogs.h"

#include "base/io/file_system.h"
#include "tests/gallery/gallery.h"
#include "tools-app/model/records/watermark_list.h"
#include "tools-app/panels/signature/self_signed_id.h"
#include "tools-app/panels/signature/self_signed_id_dialog.h"
#include "tools-app/panels/text/font_dialog.h"
#include "tools-app/panels/text/paragraph_dialogs.h"
#include "tools-app/panels/text/text_format_panel.h"
#include "tools-app/panels/text/text_save_type_panel.h"
#include "tools-app/panels/watermarks/watermark_dialog.h"

namespace {

struct Sample {
  Sample() {
    App_GetSettings().Register(L"Application");
    for (const auto group : {L"General", L"Document", L"Conversion", L"Extraction"})
      settings.Register(group);
    Set_LoadTextConversion(&format, settings);
    watermark.LoadKeys(settings);
    watermark.name = watermark.text_part.text = L"Draft";
  }

  template <typename Panel>
  void Show() {
    CGalleryHost host;
    Panel panel(settings);
    panel.CreateModeless(host);
    panel.Load();
    panel.Show();
    host.Run(panel);
  }

  void EditWatermark(WatermarkType type) {
    watermark.type = type;
    Ui_RunWatermarkEditor(&watermark, true);
  }

  CSettingsTree settings;
  CTextFormatSettings format;
  CWatermarkItem watermark;
};

void ShowWatermarks(Sample& sample) {
  CWatermarkList list;
  list.AddNew<CWatermarkItem>(WatermarkValues(sample.watermark));
  list.AddNew<CWatermarkItem>(
      WatermarkValues{.name = L"Logo", .enabled = false, .type = WatermarkType::kImage});
  list.Save(sample.settings);
  Ui_RunWatermarksSetup(sample.settings);
}

void ShowSignature(Sample& sample) {
  CSignatureSettings signature;
  signature.Load(sample.settings, true);
  signature.type = CertificateSource::kFile;
  signature.password = L"sample";
  File_CreateTemp(L"id", {}, &signature.file_name);
  Cert_CreateIdFile({.name = L"Ada Example", .country = L"GB"}, signature.password,
                    signature.file_name);
  signature.Save(sample.settings);
  Ui_RunSignatureSetup(sample.settings);
  File_Delete(signature.file_name);
}

GalleryEntry Entry(const char* name, void (*show)(Sample&)) {
  return GalleryEntry(name, [show] {
    Sample sample;
    show(sample);
  });
}

const GalleryEntry kEntries[] = {
    Entry("font", [](Sample& s) { Ui_RunFontDialog(&s.format.style, &s.format.font); }),
    Entry("paragraph", [](Sample& s) { Ui_RunParagraphDialog(&s.format); }),
    Entry("separator", [](Sample& s) { Ui_RunSeparatorDialog(&s.format); }),
    Entry("text-format", [](Sample& s) { s.Show<CTextFormatPanel>(); }),
    Entry("text-save-type", [](Sample& s) { s.Show<CTextSaveTypePanel>(); }),
    Entry("watermarks", ShowWatermarks),
    Entry("watermark-text", [](Sample& s) { s.EditWatermark(WatermarkType::kText); }),
    Entry("watermark-image", [](Sample& s) { s.EditWatermark(WatermarkType::kImage); }),
    Entry("watermark-pdf", [](Sample& s) { s.EditWatermark(WatermarkType::kPage); }),
    Entry("numbering", [](Sample& s) { Ui_RunNumberingSetup(s.settings); }),
    Entry("signature", ShowSignature),
    Entry("digital-id",
          [](Sample&) {
            CSignatureSettings signature = {.type = CertificateSource::kFile};
            Ui_RunSelfSignedIdDialog(&signature);
          }),
};

}  // namespace
