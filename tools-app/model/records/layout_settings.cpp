#include "tools-app/model/records/layout_settings.h"

#include "tools-app/model/records/settings_transfer.h"

namespace {

void TransferPage(const auto& field, auto& page) {
  field(kKeyDocumentPageRotate, page.rotation);
  field(kKeyDocumentPageOrientation, page.orientation);
  field(kKeyDocumentPageCropBoxLeft, page.crop_box.left);
  field(kKeyDocumentPageCropBoxTop, page.crop_box.top);
  field(kKeyDocumentPageCropBoxRight, page.crop_box.right);
  field(kKeyDocumentPageCropBoxBottom, page.crop_box.bottom);
  field(kKeyDocumentPageMediaBoxLeft, page.media_box.left);
  field(kKeyDocumentPageMediaBoxTop, page.media_box.top);
  field(kKeyDocumentPageMediaBoxRight, page.media_box.right);
  field(kKeyDocumentPageMediaBoxBottom, page.media_box.bottom);
  field(kKeyDocumentPageMarginsLeft, page.margins.left);
  field(kKeyDocumentPageMarginsTop, page.margins.top);
  field(kKeyDocumentPageMarginsRight, page.margins.right);
  field(kKeyDocumentPageMarginsBottom, page.margins.bottom);
}

void TransferLayout(const auto& field, auto& layout) {
  field(kKeyConversionImagesMode, layout.mode);
  field(kKeyConversionImagesCountV, layout.rows);
  field(kKeyConversionImagesCountH, layout.columns);
  field(kKeyConversionImagesSpaceV, layout.vertical_space);
  field(kKeyConversionImagesSpaceH, layout.horizontal_space);
  field(kKeyConversionImagesAlignV, layout.vertical_align);
  field(kKeyConversionImagesAlignH, layout.horizontal_align);
  field(kKeyConversionImagesUseLayoutForFileMode, layout.use_layout_for_file_mode);
}

}  // namespace

void Set_LoadPageSetup(PageSetupSettings* page, const CSettingsTree& settings) {
  TransferPage(CSettingsReader(settings), *page);
}

void Set_SavePageSetup(const PageSetupSettings& page, CSettingsTree& settings) {
  TransferPage(CSettingsWriter(settings), page);
}

void Set_LoadImagesLayout(ImagesLayoutSettings* layout, const CSettingsTree& settings) {
  TransferLayout(CSettingsReader(settings), *layout);
}

void Set_SaveImagesLayout(const ImagesLayoutSettings& layout, CSettingsTree& settings) {
  TransferLayout(CSettingsWriter(settings), layout);
}
