#include "tools-app/model/geometry.h"

#include <algorithm>
#include <numbers>

#include "base/checked_math.h"

MatrixOrientation Tool_GetMatrixOrientation(const CPdfWriterMatrix& matrix) {
  const auto is_zero = [](double value) { return std::abs(value) <= 1e-9; };
  if (is_zero(matrix.b) && is_zero(matrix.c)) {
    if (matrix.a < 0 && matrix.d < 0) return {.turn = ImgTurn::kHalf};
    return {.flip_horizontal = matrix.a < 0, .flip_vertical = matrix.d < 0};
  }
  if (is_zero(matrix.a) && is_zero(matrix.d)) {
    // A quarter turn alone keeps the picture's rows and columns in order; where b and c have one
    // sign, the picture is also mirrored, which is turned the same way once it is upside down.
    const bool mirrored = (matrix.b > 0) == (matrix.c > 0);
    const ImgTurn turn = matrix.b > 0 ? ImgTurn::kCounterClockwise : ImgTurn::kClockwise;
    return {.flip_vertical = mirrored, .turn = turn};
  }
  return {};
}

PdfwRect Ui_RotateRectBounds(const PdfwRect& box, double degrees) {
  if (degrees == 0) return box;
  const double sine = std::sin(degrees / 180 * std::numbers::pi);
  const double cosine = std::cos(degrees / 180 * std::numbers::pi);
  const auto [left, right] =
      std::minmax({box.left * cosine - box.top * sine, box.right * cosine - box.bottom * sine});
  const auto [bottom, top] =
      std::minmax({box.top * cosine + box.left * sine, box.bottom * cosine + box.right * sine});
  return {left, top, right, bottom};
}

PixelSize Tool_FitPixelSize(PixelSize size, double most_width, double most_height) {
  if (size.width <= most_width && size.height <= most_height) return size;
  const double factor = std::min(most_width / size.width, most_height / size.height);
  return {std::max(RoundCast<int32_t>(size.width * factor), 1),
          std::max(RoundCast<int32_t>(size.height * factor), 1)};
}
