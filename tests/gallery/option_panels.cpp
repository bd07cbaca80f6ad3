#include "tests/gallery/gallery.h"
#include "tools-app/model/records/image_extraction_settings.h"
#include "tools-app/panels/files/image_file_type_panel.h"
#include "tools-app/panels/files/open_file_panel.h"
#include "tools-app/panels/layout/images_layout_panel.h"
#include "tools-app/panels/layout/page_general_panel.h"
#include "tools-app/panels/page_setup/edit_thumbnail_dialog.h"
#include "tools-app/panels/page_setup/page_cells_panel.h"
#include "tools-app/panels/page_setup/thumbnails_panel.h"
#include "tools-app/panels/pdf/compression_panel.h"
#include "tools-app/panels/pdf/decorations_panel.h"
#include "tools-app/panels/pdf/doc_info_panel.h"
#include "tools-app/panels/pdf/downsampling_panel.h"
#include "tools-app/panels/pdf/optimization_panel.h"
#include "tools-app/panels/pdf/security_panel.h"
#include "tools-app/panels/pdf/viewer_prefs_panel.h"
#include "tools-app/panels/send/ftp_panel.h"
#include "tools-app/panels/send/http_panel.h"
#include "tools-app/panels/send/mail_panel.h"
#include "tools-app/tools/send/send_mode.h"

namespace {

CSettingsTree& SampleSettings() {
  static CSettingsTree settings;
  for (const wchar_t* group : {L"General", L"Document", L"Conversion", L"Extraction", L"Send"}) {
    settings.Register(group);
  }
  settings.SetInt(kKeySendMode, SendMode::kSmtp);
  settings.SetInt(kKeyDocumentSecurityEnable, true);
  settings.SetInt(kKeyConversionImagesMode, ConversionMode::kOneFileToOne);
  settings.SetInt(kKeyConversionImagesCountH, 2);
  for (CSettingsEntry* step : settings.FindGroup(L"Document.Optimization")) step->SetInt(false);
  return settings;
}

std::shared_ptr<CDocumentItem> SampleDocument() {
  const auto document = std::make_shared<CDocumentItem>();
  for (int i = 0; i < 40; ++i) {
    Tool_GetPageList(*document).AddNew<CPageNode>()->record = {
        i % 3 == 2 ? 90 : 0, {40, 800, 560, 40}, {0, 842, 595, 0}};
  }
  return document;
}

template <typename Panel, auto... kArguments>
void ShowPanel() {
  CGalleryHost host({560, 340});
  Panel panel(SampleSettings(), kArguments...);
  panel.CreateModeless(host);
  panel.Load();
  host.Run(panel);
}

void ShowOpenFile() {
  CGalleryHost host({560, 340});
  COpenFilePanel panel(SampleSettings(), App_GetFileList(), FileContent::kText);
  panel.CreateModeless(host);
  panel.SetFileName(L"C:\\windows\\win.ini");
  host.Run(panel);
}

void ShowImageFileType() {
  ImageExtractionSettings formats;
  Set_LoadImageFormats(&formats, SampleSettings(), true);
  CGalleryHost host({300, 200});
  CImageFileTypePanel panel(true);
  panel.CreateModeless(host);
  panel.Update(formats.Format(true).get());
  host.Run(panel);
}

void ShowPageCells() {
  CGalleryHost host;
  CPageCellsPanel panel(SampleSettings());
  panel.CreateChild(host);
  panel.SetSource(SampleDocument().get());
  host.Run(panel);
}

void ShowThumbnails() {
  CGalleryHost host;
  const auto document = SampleDocument();
  CThumbnailsPanel panel(SampleSettings());
  panel.CreateModeless(host);
  panel.SetSource(document.get());
  host.Run(panel);
}

const GalleryEntry kEntries[] = {
    {"viewer-prefs", ShowPanel<CViewerPrefsPanel>},
    {"compression", ShowPanel<CCompressionPanel>},
    {"optimization", ShowPanel<COptimizationPanel, true>},
    {"downsampling", ShowPanel<CDownsamplingPanel>},
    {"security", ShowPanel<CSecurityPanel>},
    {"doc-info", ShowPanel<CDocInfoPanel, true>},
    {"decorations", ShowPanel<CDecorationsPanel>},
    {"images-layout", ShowPanel<CImagesLayoutPanel>},
    {"page-general", ShowPanel<CPageGeneralPanel>},
    {"mail", ShowPanel<CMailPanel>},
    {"ftp", ShowPanel<CFtpPanel>},
    {"http", ShowPanel<CHttpPanel>},
    {"open-file", ShowOpenFile},
    {"image-file-type", ShowImageFileType},
    {"page-cells", ShowPageCells},
    {"page-thumbnails", ShowThumbnails},
    {"edit-thumbnail", [] { CEditThumbnailDialog(2).RunModal(); }},
};

}  // namespace
