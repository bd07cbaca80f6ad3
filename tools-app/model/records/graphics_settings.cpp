#include "tools-app/model/records/graphics_settings.h"

#include <algorithm>

#include "imaging/core/iqv_page.h"
#include "tools-app/model/geometry.h"
#include "tools-app/model/records/settings_transfer.h"
#include "tools-app/settings/page_formats.h"

namespace {

constexpr KeyRebase kToRtfKeys{W("Document.Graphics"), W("Extraction.Text.RTF.Graphics")};

void TransferClasses(const auto& field, auto& graphics) {
  field(kKeyDocumentGraphicsColorScale, graphics.color.scale);
  field(kKeyDocumentGraphicsColorScaleDPI, graphics.color.scale_dpi);
  field(kKeyDocumentGraphicsColorScaleMethod, graphics.color.scale_method);
  field(kKeyDocumentGraphicsColorConvert, graphics.color.convert);
  field(kKeyDocumentGraphicsColorConvertMethod, graphics.color.convert_method);
  field(kKeyDocumentGraphicsColorDithering, graphics.color.dithering);
  field(kKeyDocumentGraphicsIndexedScale, graphics.indexed.scale);
  field(kKeyDocumentGraphicsIndexedScaleDPI, graphics.indexed.scale_dpi);
  field(kKeyDocumentGraphicsIndexedScaleMethod, graphics.indexed.scale_method);
  field(kKeyDocumentGraphicsIndexedConvert, graphics.indexed.convert);
  field(kKeyDocumentGraphicsIndexedConvertMethod, graphics.indexed.convert_method);
  field(kKeyDocumentGraphicsIndexedDithering, graphics.indexed.dithering);
  field(kKeyDocumentGraphicsMonochromeScale, graphics.monochrome.scale);
  field(kKeyDocumentGraphicsMonochromeScaleDPI, graphics.monochrome.scale_dpi);
  field(kKeyDocumentGraphicsMonochromeScaleMethod, graphics.monochrome.scale_method);
}

void TransferRtfChoices(const auto& field, auto& graphics) {
  field(kKeyExtractionTextRTFGraphicsInclude, graphics.include);
  field(kKeyExtractionTextRTFGraphicsFormat, graphics.format);
}

ErrCode Convert(CImagePage* page, const ImageClassSettings& settings) {
  constexpr PaletteEntry kBlackAndWhite[] = {PaletteEntry::Gray(0), PaletteEntry::Gray(255)};
  switch (settings.convert_method) {
    case ImageConvertMethod::kMonochrome:
      return IQV_ReduceColors(page, 2, {}, settings.dithering);
    case ImageConvertMethod::kBlackWhite:
      return IQV_ReduceColors(page, 2, kBlackAndWhite, settings.dithering);
    default:
      return IQV_ConvertPage(page, PagePixelType::kGray8);
  }
}

}  // namespace

CImagePage* GraphicsSettings::PrepareImage(CImagePage* page, double width, double height,
                                           ImagePagePtr* copy) const {
  if (!page || width == 0 || height == 0) return page;
  PagePixelType type;
  if (Err_Failed(IQV_GetPixelType(page, &type))) return nullptr;
  if (type == PagePixelType::kVector) return page;
  IQV_SetBackgroundColor(page, kImgWhite);
  if (Err_Failed(IQV_MakeOpaque(page))) return nullptr;

  ImageClassSettings chosen = type == PagePixelType::kIndexed8 ? indexed : color;
  if (type == PagePixelType::kIndexed1) {
    chosen = {.scale = monochrome.scale,
              .scale_dpi = monochrome.scale_dpi,
              .scale_method = monochrome.scale_method};
  }
  PixelSize size{};
  IQV_GetPageSize(page, &size.width, &size.height);
  const double density =
      std::clamp(chosen.scale_dpi, kLowestScaleDpi, kHighestScaleDpi) / kPointsPerInch;
  const PixelSize fitted =
      Tool_FitPixelSize(size, std::abs(width) * density, std::abs(height) * density);
  const bool shrink = chosen.scale && (fitted.width != size.width || fitted.height != size.height);
  if (!shrink && !chosen.convert) return page;

  if (copy) {
    if (Err_Failed(IQV_CopyPage(page, copy))) return nullptr;
    page = copy->get();
  }
  // Scaling comes first: it would turn two colours back into shades.
  // Smooth scaling turns a transparent colour into alpha, which conversion would blend away.
  if (shrink &&
      (Err_Failed(IQV_ResizePage(page, fitted.width, fitted.height, chosen.scale_method)) ||
       Err_Failed(IQV_MakeOpaque(page)))) {
    return nullptr;
  }
  return chosen.convert && Err_Failed(Convert(page, chosen)) ? nullptr : page;
}

void Set_LoadGraphics(GraphicsSettings* graphics, const CSettingsTree& settings) {
  TransferClasses(CSettingsReader(settings), *graphics);
}

void Set_SaveGraphics(const GraphicsSettings& graphics, CSettingsTree& settings) {
  TransferClasses(CSettingsWriter(settings), graphics);
}

void Set_LoadRtfGraphics(RtfGraphicsSettings* graphics, const CSettingsTree& settings) {
  TransferClasses(CSettingsReader(settings, kToRtfKeys), *graphics);
  TransferRtfChoices(CSettingsReader(settings), *graphics);
}

void Set_SaveRtfGraphics(const RtfGraphicsSettings& graphics, CSettingsTree& settings,
                         bool classes_only) {
  TransferClasses(CSettingsWriter(settings, kToRtfKeys), graphics);
  if (!classes_only) TransferRtfChoices(CSettingsWriter(settings), graphics);
}
