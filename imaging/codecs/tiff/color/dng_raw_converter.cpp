#include "imaging/codecs/tiff/color/dng_raw_converter.h"

namespace {

constexpr size_t kSamples = 3;
constexpr uint32_t kMaxPatternSide = 64;

std::optional<TiffMatrix> Invert(const std::vector<double>& values) {
  const auto at = [&](size_t row, size_t column) { return values[row % 3 * 3 + column % 3]; };
  const auto cofactor = [&](size_t i, size_t j) {
    return at(i + 1, j + 1) * at(i + 2, j + 2) - at(i + 1, j + 2) * at(i + 2, j + 1);
  };
  double determinant = 0;
  for (size_t j = 0; j < 3; ++j) determinant += at(0, j) * cofactor(0, j);
  if (!(std::abs(determinant) > 1e-12)) return std::nullopt;
  TiffMatrix inverse;
  for (size_t i = 0; i < 9; ++i) inverse[i / 3][i % 3] = cofactor(i % 3, i / 3) / determinant;
  return inverse;
}

// From XYZ to the camera's values.
std::vector<double> FindColorMatrix(const CTiffDirectory& directory, const CTiffDirectory* owner) {
  for (const CTiffDirectory* holder : {&directory, owner}) {
    for (const TiffTag tag : {TiffTag::kColorMatrix1, TiffTag::kColorMatrix2}) {
      if (holder && holder->FindEntry(tag)) return holder->GetDoubles(tag, 3 * kSamples + 1);
    }
  }
  return {};
}

}  // namespace

ErrCode CDngRawConverter::Setup(const CTiffDirectory& directory, const CTiffDirectory* owner) {
  const std::vector<double> matrix = FindColorMatrix(directory, owner);
  if (!ReadLevels(directory) || matrix.size() != 3 * kSamples) return kErrTiffColorSpace;
  const std::optional<TiffMatrix> to_xyz = Invert(matrix);
  if (!to_xyz) return kErrTiffColorSpace;
  for (size_t j = 0; j < kSamples; ++j) {
    const TiffVector rgb =
        Tiff_Transform(kTiffXyzToSrgb, {(*to_xyz)[0][j], (*to_xyz)[1][j], (*to_xyz)[2][j]});
    for (size_t i = 0; i < 3; ++i) transform_[i][j] = 255 * rgb[i];
  }
  return kOk;
}

bool CDngRawConverter::ReadLevels(const CTiffDirectory& directory) {
  if (const auto repeat = directory.GetInts(TiffTag::kBlackLevelRepeatDim, 2); !repeat.empty()) {
    pattern_rows_ = repeat.front();
    pattern_columns_ = repeat.back();
  }
  for (const uint32_t side : {pattern_rows_, pattern_columns_}) {
    if (side == 0 || side > kMaxPatternSide) return false;
  }
  const size_t pattern_size = pattern_rows_ * pattern_columns_;
  black_ = directory.GetDoubles(TiffTag::kBlackLevel, kSamples * pattern_size + 1);
  white_ = directory.GetDoubles(TiffTag::kWhiteLevel, kSamples + 1);
  if (black_.empty()) black_.resize(kSamples * pattern_size);
  if (white_.empty()) white_.resize(kSamples, UINT16_MAX);
  if (black_.size() != kSamples * pattern_size || white_.size() != kSamples) return false;
  for (size_t i = 0; i < black_.size(); ++i) {
    black_[i] = std::trunc(black_[i]);
    if (!(black_[i] < white_[i / pattern_size])) return false;
  }
  return true;
}

TiffBgr CDngRawConverter::ToBgr(TiffVector camera, uint32_t x, uint32_t y) const {
  for (size_t i = 0; i < kSamples; ++i) {
    const double black =
        black_[(i * pattern_rows_ + y % pattern_rows_) * pattern_columns_ + x % pattern_columns_];
    camera[i] = (camera[i] - black) / (white_[i] - black);
  }
  const TiffVector rgb = Tiff_Transform(transform_, camera);
  return {ClampCast<uint8_t>(rgb[2]), ClampCast<uint8_t>(rgb[1]), ClampCast<uint8_t>(rgb[0])};
}
