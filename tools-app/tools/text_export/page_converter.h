#pragma once

#include "tools-app/tools/text_export/export_fonts.h"
#include "tools-app/tools/text_export/export_pictures.h"
#include "tools-app/tools/text_export/output/text_sink.h"

struct PageRecord;

struct PageConversionOptions {
  WordSpaceMode space_mode = WordSpaceMode::kNone;
  // Null for plain text, which has neither fonts nor tables nor pictures.
  CFontList* installed_fonts = nullptr;
  RtfGraphicsSettings graphics;
};

// Turns pages of one document into layouts for a sink. Text extraction lasts as long as this
// object.
class CPageConverter {
 public:
  CPageConverter(CPdfEditDocument* document, const PageConversionOptions& options);
  CPageConverter(const CPageConverter&) = delete;
  CPageConverter& operator=(const CPageConverter&) = delete;
  ~CPageConverter();

  // A page without text gives an empty layout. The styles refer to the tables of the sink. Of a
  // page that could be read in part, such as one with a content stream or a picture that cannot
  // be decoded, the layout holds the rest, and the first such failure is returned. The layout
  // takes its memory from the converter, which must outlive it.
  ErrCode ConvertPage(uint32_t page, const PageRecord& record, CTextSink* sink,
                      std::optional<CTextLayout>* layout);

 private:
  const ExportFont& GetFont(uint32_t index);
  void AddItem(const TextItemRecord& item, CTextSink* sink, CTextLayout* layout);

  CPdfEditDocument* document_;
  const PageConversionOptions& options_;
  std::unordered_map<uint32_t, ExportFont> fonts_;
  CExportPictures pictures_;
  CLayoutMemory memory_;
};

// The turn of the page as it is shown, by which the layout reads text of the extracted page's
// `count` items that runs in another direction than upright. It keeps the lower left corner of
// `box`.
PlacementMatrix Tool_ReadingTurn(CPdfEditDocument* document, uint32_t count, const TextBox& box);
// Cuts an item into words: behind each blank, and in front of each wide gap.
void Tool_AddWords(const TextItemRecord& item, double ascent_ratio, const CRunStyle* style,
                   CTextLayout* layout);
