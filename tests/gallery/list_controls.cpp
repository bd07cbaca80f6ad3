#include "resources/pdfkorrin3/icons.h"
#include "tests/gallery/gallery.h"
#include "tools-app/controls/file_list/input_list_panel.h"
#include "tools-app/controls/info_pane/collapsible_pane.h"
#include "tools-app/controls/pickers/color_picker.h"
#include "tools-app/controls/pickers/dual_group_list.h"
#include "tools-app/controls/previews/layout_preview.h"
#include "tools-app/controls/previews/page_view.h"
#include "tools-app/controls/previews/text_sample_preview.h"
#include "tools-app/controls/previews/watermark_preview.h"
#include "tools-app/controls/thumbnails/thumbnail_list.h"
#include "ui/draw/icons.h"

namespace {

// The files of the current folder.
std::vector<std::wstring> FilesAtHand(FileContent content) {
  std::wstring folder(MAX_PATH, 0);
  folder.resize(GetCurrentDirectoryW(MAX_PATH, folder.data()));
  return CFileMatcher(content).ListFolder(folder, false);
}

class CFilesHost : public CGalleryHost {
 public:
  explicit CFilesHost(FileContent content)
      : CGalleryHost({900, 440}),
        panel_(settings_, content),
        pane_(content, &App_GetFileList()),
        box_(content, nullptr) {
    panel_.CreateModeless(window_);
    panel_.SetBounds({8, 48, 620, 432});
    panel_.Show();
    pane_.CreateChild(window_, {628, 8, 892, 432});
    box_.CreateChild(window_, Rect_At(8, 4, 280, 36));
    panel_.List().AddFiles(FilesAtHand(content));
    panel_.Reload();
    panel_.List().SelectOnlyRow(0);
  }

 private:
  MessageResult OnNotify(NMHDR& header) override {
    if (const UiNotify* selection = UiNotify::Match(header, kInputListSelection)) {
      pane_.SetCurrentItem(reinterpret_cast<CItemNode*>(selection->second));
      if (pane_.GetCurrentItem()) box_.SetCurrentItem(pane_.GetCurrentItem());
    }
    return kUnhandled;
  }

  CSettingsTree settings_;
  CInputListPanel panel_;
  CInfoPane pane_;
  CCollapsiblePane box_;
};

const GalleryEntry image_list("image-list", [] { CFilesHost(FileContent::kImages).Run(); });
const GalleryEntry document_list("document-list",
                                 [] { CFilesHost(FileContent::kDocuments).Run(); });

const GalleryEntry thumbnails("thumbnails", [] {
  CDocumentList documents;
  for (const uint32_t pages : {5, 3, 60}) {
    auto* document =
        documents.AddNew<CDocumentItem>(pages == 3 ? L"C:\\Reports\\Quarter.pdf" : L"");
    document->SetChecked(pages != 3);
    for (uint32_t i = 0; i < pages; ++i)
      Tool_GetPageList(*document).AddNew<CPageNode>()->number = i;
  }
  CGalleryHost host({680, 540});
  CThumbnailList list;
  list.CreateChild(host);
  list.SetSource(&documents);
  host.Run(list);
});

void AddChoices(CGroupList& list) {
  list.AddGroup(0, L"Create PDF");
  list.AddGroup(1, L"Change existing documents");
  for (int i = 0; i < 6; ++i) {
    list.AddItem(L"Convert Images to PDF",
                 i % 2 ? L"A short text."
                       : L"Makes one or more documents from a list of pictures, laid out in a grid "
                         L"on each page.",
                 {}, Ui_GetIcon(IDI_TOOL_IMAGES_TO_PDF + i, 48), i / 3, i);
  }
  list.Relayout();
  list.SelectByData(2);
}

const GalleryEntry pickers("pickers", [] {
  CGalleryHost host({900, 440});
  CGroupList list;
  list.CreateChild(host, {0, 0, 540, 440});
  list.Options() = {.icon_size = 48, .row_gap = 8};
  AddChoices(list);
  CDualGroupList chooser;
  chooser.CreateChild(host, Rect_At(550, 50, 340, 56));
  AddChoices(chooser.Choices());
  CColorPicker color;
  color.CreateChild(host, Rect_At(550, 10, 70, 24));
  color.SetColor(RGB(255, 104, 32));
  host.Run();
});

const GalleryEntry previews("previews", [] {
  CGalleryHost host({900, 560});
  constexpr PdfwRect kLetter = {0, 792, 612, 0};
  PageSetupSettings page = {.crop_box = kLetter, .media_box = kLetter, .margins = {72, 50, 36, 50}};
  CTextFormatSettings text = {.column_count = 2,
                              .column_space = 20,
                              .column_line = true,
                              .font = {FW_NORMAL, false, L"Times New Roman"}};
  static_cast<TextStyleValues&>(text.style) = {.size = 14,
                                               .align = TextAlign::kJustify,
                                               .scale = 100,
                                               .paragraph_indent = 20,
                                               .paragraph_space = 8};
  text.label = {.enable = true,
                .type = TextLabelType::kText,
                .align = TextAlign::kCenter,
                .space = 30,
                .style = text.style,
                .font = {FW_BOLD, true, L"Arial"}};
  CNumberingSettings numbering = {
      .offsets = {20, 20, 20, 20}, .style = text.style, .eraser = {.enable = true}};

  CLayoutPreview layouts[3];
  for (int i = 0; i < 3; ++i) {
    layouts[i].CreateChild(host, Rect_At(10 + 160 * i, 10, 150, 190));
    layouts[i].SetPage(page);
  }
  layouts[0].SetPlacement({.rows = 3, .columns = 2, .vertical_space = 20, .horizontal_space = 20});
  layouts[1].SetTextFormat(text);
  layouts[2].SetNumbering(numbering);

  CPageView view;
  view.CreateChild(host, Rect_At(500, 10, 390, 290));
  page.crop_box = {50, 740, 500, 200};
  page.rotation = -270;
  view.SetPage(&page);

  CTextSamplePreview samples[2];
  samples[0].CreateChild(host, Rect_At(10, 220, 470, 70));
  samples[0].Update(&text.style, &text.font, nullptr, TextSampleMode::kSingleLine);
  samples[1].CreateChild(host, Rect_At(10, 310, 360, 240));
  samples[1].Update(&text.style, &text.font, &text.label, TextSampleMode::kParagraphs);

  WatermarkValues mark = {.name = L"Draft", .angle = 45, .opacity = 60};
  mark.text_part = {{.color = RGB(200, 0, 0)}, text.label.font, L"Confidential"};
  for (const std::wstring& file : FilesAtHand(FileContent::kImages))
    mark.image_part.file_name = file;
  CWatermarkPreview marks[3];
  for (int i = 0; i < 3; ++i) {
    marks[i].CreateChild(host, Rect_At(380 + 172 * i, 310, 164, 240));
    marks[i].SetShowCaption(i != 1);
    mark.type = static_cast<WatermarkType>(i);
    marks[i].SetWatermark(&mark);
  }
  host.Run();
});

}  // namespace
