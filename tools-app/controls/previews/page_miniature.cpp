#include "tools-app/controls/previews/page_miniature.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

constexpr double kNumberAspect = 2.2;

RECT ToRect(double left, double top, double width, double height) {
  return {Ui_ToPixels(left), Ui_ToPixels(top), Ui_ToPixels(left + std::max(width, 0.0)),
          Ui_ToPixels(top + std::max(height, 0.0))};
}

RECT AutomaticEraser(const PageMiniature& miniature, const CNumberingSettings& numbering) {
  const NumberingEraser::AutoPlace& place = numbering.eraser.auto_place;
  const double scale = miniature.scale;
  const RECT block = miniature.NumberBlock(numbering);

  // A width or a height of 0 reaches as far as there is a need.
  double width = scale * place.width;
  double left = scale * place.left;
  if (numbering.align == TextAlign::kRight) {
    const double right = miniature.page.right - scale * place.right;
    if (width == 0) width = right;
    left = std::max(0.0, right - width);
  } else if (width == 0) {
    width = miniature.page.right - left;
  }

  double height = scale * place.height;
  double top = scale * place.top;
  if (numbering.position != NumberingPosition::kTop) {
    const double bottom = miniature.page.bottom - scale * place.bottom;
    if (height == 0) height = bottom - block.top;
    top = std::max(0.0, bottom - height);
  } else if (height == 0) {
    height = block.bottom - top;
  }
  return ToRect(left, top, width, height);
}

}  // namespace

int Ui_ToPixels(double length) {
  constexpr double kLimit = 1 << 20;
  return std::isnan(length) ? 0
                            : static_cast<int>(std::lround(std::clamp(length, -kLimit, kLimit)));
}

PageMiniature PageMiniature::Fit(const PageSetupSettings& setup, SIZE area) {
  const PdfwRect& media = setup.media_box;
  const PdfwRect& crop = setup.crop_box;
  double width = std::min(media.right, crop.right) - std::max(media.left, crop.left);
  double height = std::min(media.top, crop.top) - std::max(media.bottom, crop.bottom);
  if (!(width > 0 && height > 0) || area.cx <= 0 || area.cy <= 0) return {};

  const int turns = Ui_QuarterTurns(setup.rotation);
  if (turns % 2 != 0) std::swap(width, height);
  std::array margins = {setup.margins.left, setup.margins.top, setup.margins.right,
                        setup.margins.bottom};
  std::rotate(margins.begin(), margins.end() - turns, margins.end());

  PageMiniature result;
  const double scale = result.scale = std::min(area.cx / width, area.cy / height);
  result.page = ToRect(0, 0, width * scale, height * scale);
  result.content = {Ui_ToPixels(scale * margins[0]), Ui_ToPixels(scale * margins[1]),
                    Ui_ToPixels(result.page.right - scale * margins[2]),
                    Ui_ToPixels(result.page.bottom - scale * margins[3])};
  return result;
}

RECT PageMiniature::NumberBlock(const CNumberingSettings& numbering) const {
  const double height = std::max(1.0, scale * numbering.style.size);
  const double width = kNumberAspect * height;
  double left = 0;
  if (numbering.align == TextAlign::kLeft) left = scale * numbering.offsets.left;
  if (numbering.align == TextAlign::kCenter) {
    left = (page.right - width) / 2 + scale * numbering.center_offset;
  }
  if (numbering.align == TextAlign::kRight) {
    left = page.right - width - scale * numbering.offsets.right;
  }
  const double top = numbering.position == NumberingPosition::kTop
                         ? scale * numbering.offsets.top
                         : page.bottom - scale * numbering.offsets.bottom - height;
  return ToRect(left, top, width, height);
}

RECT PageMiniature::Eraser(const CNumberingSettings& numbering) const {
  const NumberingEraser::ExactPlace& exact = numbering.eraser.exact_place;
  const RECT whole = numbering.eraser.place_mode == EraserPlaceMode::kAuto
                         ? AutomaticEraser(*this, numbering)
                         : ToRect(scale * exact.left, page.bottom - scale * exact.top,
                                  scale * exact.width, scale * exact.height);
  RECT clipped;
  IntersectRect(&clipped, &whole, &page);
  return clipped;
}
