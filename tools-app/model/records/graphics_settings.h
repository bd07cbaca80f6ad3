#pragma once

#include "imaging/core/iqv_types.h"
#include "tools-app/settings/schema.h"

class CSettingsTree;

enum class ImageConvertMethod : int32_t { kGrayscale, kMonochrome, kBlackWhite };

// What happens to the images of one class. Monochrome images are never converted.
struct ImageClassSettings {
  bool scale = false;
  int32_t scale_dpi = 0;
  ImgResample scale_method = ImgResample::kLinear;
  bool convert = false;
  ImageConvertMethod convert_method = ImageConvertMethod::kGrayscale;
  bool dithering = false;

  bool operator==(const ImageClassSettings&) const = default;
};

// Down-sampling and colour reduction of images on output.
struct GraphicsSettings {
  ImageClassSettings color;
  ImageClassSettings indexed;
  ImageClassSettings monochrome;

  // Readies a page for a box of this size in points: flattens its alpha onto white, then converts
  // and scales it. With `copy`, a page that needs more than flattening is copied into it first.
  // Returns the page to place, or null on failure.
  CImagePage* PrepareImage(CImagePage* page, double width, double height,
                           ImagePagePtr* copy = nullptr) const;

  bool operator==(const GraphicsSettings&) const = default;
};

enum class RtfImageFormat : int32_t { kAutomatic, kJpeg, kPng };

// The images in extracted text.
struct RtfGraphicsSettings : GraphicsSettings {
  bool include = false;
  RtfImageFormat format = RtfImageFormat::kAutomatic;

  bool operator==(const RtfGraphicsSettings&) const = default;
};

void Set_LoadGraphics(GraphicsSettings* graphics, const CSettingsTree& settings);
void Set_SaveGraphics(const GraphicsSettings& graphics, CSettingsTree& settings);
void Set_LoadRtfGraphics(RtfGraphicsSettings* graphics, const CSettingsTree& settings);
// `classes_only` leaves "include" and "format" alone.
void Set_SaveRtfGraphics(const RtfGraphicsSettings& graphics, CSettingsTree& settings,
                         bool classes_only);
