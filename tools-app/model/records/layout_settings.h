#pragma once

#include "tools-app/model/records/text_settings.h"

enum class PageOrientation : int32_t { kPortrait, kLandscape };

// The page of a new document, in points.
struct PageSetupSettings {
  int32_t rotation = 0;
  PageOrientation orientation = PageOrientation::kPortrait;
  PdfwRect crop_box;
  PdfwRect media_box;
  PdfwRect margins;

  bool operator==(const PageSetupSettings&) const = default;
};

// kStart is left or top.
enum class BoxAlign : int32_t { kStart, kCenter, kEnd, kFit };

// The grid in which images are placed on a page.
struct ImagesLayoutSettings {
  ConversionMode mode = ConversionMode::kAllToOne;
  int32_t rows = 0;
  int32_t columns = 0;
  double vertical_space = 0;
  double horizontal_space = 0;
  BoxAlign vertical_align = BoxAlign::kStart;
  BoxAlign horizontal_align = BoxAlign::kStart;
  bool use_layout_for_file_mode = false;

  bool operator==(const ImagesLayoutSettings&) const = default;
};

void Set_LoadPageSetup(PageSetupSettings* page, const CSettingsTree& settings);
void Set_SavePageSetup(const PageSetupSettings& page, CSettingsTree& settings);
void Set_LoadImagesLayout(ImagesLayoutSettings* layout, const CSettingsTree& settings);
void Set_SaveImagesLayout(const ImagesLayoutSettings& layout, CSettingsTree& settings);
