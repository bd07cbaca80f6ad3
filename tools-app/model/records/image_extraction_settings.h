#pragma once

#include "imaging/core/iqv_types.h"

class CSettingsTree;

struct ImageExtractionSettings {
  // A page of one pixel whose properties are a file format and its options.
  ImagePagePtr& Format(bool multi_page) {
    return multi_page ? multi_page_format : single_page_format;
  }
  CImagePage* Format(bool multi_page) const {
    return (multi_page ? multi_page_format : single_page_format).get();
  }

  int32_t mode = 0;
  bool reverse = false;
  bool as_on_pages = false;
  ImagePagePtr single_page_format;
  ImagePagePtr multi_page_format;
};

// Loads the whole record.
void Ui_LoadImageGrouping(ImageExtractionSettings* record, const CSettingsTree& settings);
bool Ui_ImageFormatsEqual(const ImageExtractionSettings& record, const CSettingsTree& settings,
                          bool formats_only);

// Both drop the options of a format whose image type is automatic.
void Set_LoadImageFormats(ImageExtractionSettings* record, const CSettingsTree& settings,
                          bool multi_page);
void Set_SaveImageFormats(ImageExtractionSettings* record, CSettingsTree& settings,
                          bool multi_page);
bool Set_SamePageProperties(const CImagePage* first, const CImagePage* second);

// The position of a format among the imaging library's codecs, or -1.
int32_t App_FindCodecIndex(uint32_t format);
// A codec's patterns; only the first, and of that with `strip` only the bare extension.
WString Ui_GetCodecFilterText(int32_t index, bool first_only, bool strip);
