#pragma once

#include "tools-app/model/items/item_node.h"
#include "tools-app/model/records/layout_settings.h"
#include "tools-app/model/records/page_selection.h"

enum class WatermarkType : int32_t { kText, kImage, kPage };

struct WatermarkValues {
  struct TextPart {
    TextStyleValues style;
    CFontSpec font;
    WString text;          // may hold date and time macros
    WString display_text;  // with the macros expanded; not stored

    bool operator==(const TextPart&) const = default;
  };
  struct ImagePart {
    int32_t page = 0;                       // from 0
    uint32_t transparent_color = 0xFFFFFF;  // or kPdfwNoColor
    bool keep_aspect = true;
    double width = 0;
    double height = 0;
    WString file_name;

    bool operator==(const ImagePart&) const = default;
  };
  struct PagePart {
    int32_t number = 0;  // from 1
    WString file_name;
    bool keep_aspect = true;

    bool operator==(const PagePart&) const = default;
  };

  WString name;
  bool enabled = true;
  WatermarkType type = WatermarkType::kText;
  BoxAlign vertical_align = BoxAlign::kStart;
  BoxAlign horizontal_align = BoxAlign::kStart;
  double vertical_indent = 0;
  double horizontal_indent = 0;
  double angle = 0;
  int32_t opacity = 0;  // percent
  bool foreground = false;
  bool fit_to_page = true;
  TextPart text_part;
  ImagePart image_part;
  PagePart page_part;
  CPageSelection pages;

  bool operator==(const WatermarkValues&) const = default;
};

class CWatermarkItem final : public CItemNode, public WatermarkValues {
 public:
  static constexpr ItemKind kKind = ItemKind::kWatermark;

  explicit CWatermarkItem(WatermarkValues values = {})
      : CItemNode(kKind), WatermarkValues(std::move(values)) {}

  void Assign(const WatermarkValues& values) { WatermarkValues::operator=(values); }

  // The "Document.Watermark" keys. They have no name, state, fitting or pages; loading selects
  // all pages.
  void LoadKeys(const CSettingsTree& settings);
  void SaveKeys(CSettingsTree& settings) const;

  // Makes the display text, with the date and time of now.
  void ExpandText();
  // False when no page of a document of so many is selected: the engines are then not called. A
  // page watermark gets only its placement and its pages.
  [[nodiscard]] bool ToEngine(uint32_t page_count, WatermarkRecord* record) const;
};
