#include "tools-app/controls/previews/watermark_renderer.h"

#include <cmath>
#include <numbers>

#include "base/io/file_system.h"
#include "base/text/string_util.h"
#include "imaging/codecs/iqv_image.h"
#include "imaging/core/iqv_page.h"
#include "tools-app/controls/previews/page_miniature.h"
#include "tools-app/controls/previews/sample_text.h"
#include "tools-app/model/geometry.h"
#include "tools-app/model/items/image_page_item.h"
#include "tools-app/settings/schema.h"
#include "ui/draw/drawing.h"

namespace {

constexpr SIZE kPaper = CWatermarkRenderer::kPaper;
constexpr int kLargestPicture = 256;
constexpr int kMeasuringHeight = 200;
constexpr double kFittedTextShare = 0.99;
// Text is drawn this many times as large and averaged, so that small sizes keep their shape.
constexpr int kOversampling = 3;

struct Vector {
  double x;
  double y;
};

// Counter-clockwise as seen, with y counting downwards.
Vector Turn(Vector point, double degrees) {
  const double angle = degrees * std::numbers::pi / 180;
  return {point.x * std::cos(angle) + point.y * std::sin(angle),
          point.y * std::cos(angle) - point.x * std::sin(angle)};
}

Vector TurnedExtent(Vector size, double degrees) {
  const Vector first = Turn(size, degrees);
  const Vector second = Turn({size.x, -size.y}, degrees);
  return {std::max(std::abs(first.x), std::abs(second.x)),
          std::max(std::abs(first.y), std::abs(second.y))};
}

double FittingFactor(Vector size, Vector room) {
  return std::min(room.x / size.x, room.y / size.y);
}

double FactorToFillPaper(Vector size, double degrees) {
  return FittingFactor(TurnedExtent(size, degrees), {kPaper.cx, kPaper.cy});
}

// Of a box of this size, in points from the top left of the paper.
Vector CentreOf(const WatermarkValues& watermark, Vector size) {
  const auto along = [&](BoxAlign align, double extent, double room, double indent) {
    if (watermark.fit_to_page) return room / 2;
    if (align == BoxAlign::kStart) return extent / 2 + indent;
    return (align == BoxAlign::kEnd ? room - extent / 2 : room / 2) + indent;
  };
  const Vector extent = TurnedExtent(size, watermark.angle);
  return {along(watermark.horizontal_align, extent.x, kPaper.cx, watermark.horizontal_indent),
          along(watermark.vertical_align, extent.y, kPaper.cy, watermark.vertical_indent)};
}

// Blends what `sample` gives for each pixel, as 0xAARRGGBB, into the sheet.
void Overlay(CCanvas& sheet, int opacity, auto sample) {
  const std::span<uint32_t> pixels = sheet.Pixels();
  const SIZE size = sheet.Size();
  for (int y = 0; y < size.cy; ++y) {
    for (int x = 0; x < size.cx; ++x) {
      const uint32_t color = sample(x, y);
      uint32_t& pixel = pixels[y * size.cx + x];
      pixel = Ui_MixColors(pixel, color,
                           static_cast<int>(color >> 24) * std::clamp(opacity, 0, kFullOpacity),
                           255 * kFullOpacity);
    }
  }
}

// White on black. False for a text without an extent.
bool DrawTextMask(const WatermarkValues& watermark, const WString& text, CCanvas& mask) {
  const WatermarkValues::TextPart& part = watermark.text_part;
  const double scale = 1.0 * mask.Size().cx / kPaper.cx;
  const auto measure = [&](int height) {
    const CScopedFont font = Ui_CreateSampleFont(part.font, height);
    const CScopedSelect selection(mask, font.Get());
    const SIZE extent = Ui_MeasureText(mask, text);
    return Vector{extent.cx / scale, extent.cy / scale};
  };
  const Vector reference = measure(kMeasuringHeight);
  if (reference.x <= 0 || reference.y <= 0) return false;
  const double wanted = watermark.fit_to_page ? kMeasuringHeight * kFittedTextShare *
                                                    FactorToFillPaper(reference, watermark.angle)
                                              : part.style.size * scale;
  const int height = std::max(1, Ui_ToPixels(wanted));

  const Vector size = measure(height);
  const Vector centre = CentreOf(watermark, size);
  const Vector corner = Turn({-size.x / 2, -size.y / 2}, watermark.angle);
  const CScopedFont font = Ui_CreateSampleFont(part.font, height, 100, watermark.angle);
  const CScopedSelect selection(mask, font.Get());
  Ui_DrawSampleText(
      mask,
      {Ui_ToPixels((centre.x + corner.x) * scale), Ui_ToPixels((centre.y + corner.y) * scale)},
      text, kColorWhite, part.style.rendering_mode == PdfwRenderMode::kStroke ? kOversampling : 0);
  return true;
}

bool RenderText(const WatermarkValues& watermark, CCanvas& sheet) {
  const WatermarkValues::TextPart& part = watermark.text_part;
  const WString& text = part.display_text.empty() ? part.text : part.display_text;
  CCanvas mask({sheet.Size().cx * kOversampling, sheet.Size().cy * kOversampling});
  if (text.empty() || !mask.IsValid() || !DrawTextMask(watermark, text, mask)) return false;

  const std::span<const uint32_t> coverage = mask.Pixels();
  Overlay(sheet, watermark.opacity, [&](int x, int y) {
    constexpr int kSamples = kOversampling * kOversampling;
    uint32_t sum = 0;
    for (int i = 0; i < kSamples; ++i) {
      const int row = y * kOversampling + i / kOversampling;
      sum += GetGValue(coverage[row * mask.Size().cx + x * kOversampling + i % kOversampling]);
    }
    return sum / kSamples << 24 | CCanvas::ToPixel(part.style.color);
  });
  return true;
}

}  // namespace

bool CWatermarkRenderer::Render(const WatermarkValues& watermark, CCanvas& sheet) {
  if (watermark.type == WatermarkType::kImage) return RenderImage(watermark, sheet);
  LoadPicture({});
  return watermark.type == WatermarkType::kText && RenderText(watermark, sheet);
}

void CWatermarkRenderer::LoadPicture(const WString& file) {
  if (picture_ && Path_Key(file) == Path_Key(file_)) return;
  file_ = file;
  picture_.reset();
  ImagePagePtr page;
  if (file.empty() || Err_Failed(IQV_LoadPageFromFile(file, 0, &page))) return;
  PixelSize size = {};
  IQV_GetPageSize(page.get(), &size.width, &size.height);
  picture_size_ = {size.width, size.height};
  picture_ = Tool_ReducePicture(page.get(), kLargestPicture);
}

// Each pixel of the sheet looks its place in the picture up, so a huge box costs no more.
bool CWatermarkRenderer::RenderImage(const WatermarkValues& watermark, CCanvas& sheet) {
  const WatermarkValues::ImagePart& part = watermark.image_part;
  LoadPicture(part.file_name);
  Vector box =
      watermark.fit_to_page ? Vector{kPaper.cx, kPaper.cy} : Vector{part.width, part.height};
  if (!picture_ || !(box.x > 0 && box.y > 0)) return false;
  const auto scaled = [](Vector size, double factor) {
    return Vector{size.x * factor, size.y * factor};
  };
  const Vector natural = {1.0 * picture_size_.cx, 1.0 * picture_size_.cy};
  if (part.keep_aspect) box = scaled(natural, FittingFactor(natural, box));
  if (watermark.fit_to_page) box = scaled(box, FactorToFillPaper(box, watermark.angle));

  const double scale = 1.0 * sheet.Size().cx / kPaper.cx;
  const Vector centre = scaled(CentreOf(watermark, box), scale);
  box = {std::max(box.x * scale, 1.0), std::max(box.y * scale, 1.0)};
  const int width = std::clamp(Ui_ToPixels(box.x), 1, kLargestPicture);
  const int height = std::clamp(Ui_ToPixels(box.y), 1, kLargestPicture);
  ImagePagePtr shown;
  if (Err_Failed(IQV_CopyPage(picture_.get(), &shown)) ||
      Err_Failed(IQV_ResizePage(shown.get(), width, height, ImgResample::kBilinear))) {
    return false;
  }

  Overlay(sheet, watermark.opacity, [&](int x, int y) -> uint32_t {
    const Vector at = Turn({x + 0.5 - centre.x, y + 0.5 - centre.y}, -watermark.angle);
    const Vector share = {at.x / box.x + 0.5, at.y / box.y + 0.5};
    if (!(share.x >= 0 && share.x < 1 && share.y >= 0 && share.y < 1)) return 0;
    uint32_t color = 0;
    IQV_GetPixel(shown.get(), static_cast<int>(share.x * width), static_cast<int>(share.y * height),
                 &color);
    return (color & kImgOpaque) | CCanvas::ToPixel(color);
  });
  return true;
}
