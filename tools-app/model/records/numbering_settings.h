#pragma once

#include "tools-app/model/records/page_selection.h"
#include "tools-app/model/records/settings_scope.h"
#include "tools-app/model/records/text_settings.h"

enum class NumberingPosition : int32_t { kTop, kBottom };
enum class EraserPlaceMode : int32_t { kAuto, kExactly };

// The rectangle that is painted over what stood where the number goes.
struct NumberingEraser {
  struct AutoPlace {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
    double width = 0;
    double height = 0;

    bool operator==(const AutoPlace&) const = default;
  };
  struct ExactPlace {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;

    bool operator==(const ExactPlace&) const = default;
  };

  bool enable = false;
  uint32_t color = 0xFFFFFF;
  EraserPlaceMode place_mode = EraserPlaceMode::kAuto;
  AutoPlace auto_place;
  ExactPlace exact_place;

  bool operator==(const NumberingEraser&) const = default;
};

struct CNumberingSettings {
  // "enable" and "mode" are always the tool's; the mode says where the rest is. Without
  // `read_mode` the record's own mode counts.
  void Load(const CSettingsTree& settings, bool read_mode);
  void Save(CSettingsTree& settings) const;
  void Normalize();
  // Compares all but the display text.
  bool IsEqual(const CNumberingSettings& other) const;
  bool operator==(const CNumberingSettings&) const = default;

  SettingsScope mode = SettingsScope::kGlobal;
  bool enable = false;
  NumberingPosition position = NumberingPosition::kTop;
  TextAlign align = TextAlign::kRight;
  int32_t start_at = 1;
  bool show_on_first = true;
  PageRangeKind ranges_kind = PageRangeKind::kAll;
  WString ranges_text;
  WString text;
  WString display_text;  // with the macros expanded, for a preview; not stored
  PdfwRect offsets;      // from each edge of the page
  double center_offset = 0;
  CTextStyle style;
  CFontSpec font;
  NumberingEraser eraser;
};
