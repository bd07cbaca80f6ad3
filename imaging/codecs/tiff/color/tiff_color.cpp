#include "imaging/codecs/tiff/color/tiff_color.h"

#include <algorithm>
#include <vector>

#include "base/checked_math.h"

namespace {

constexpr double kLogGamma = 2.2;
constexpr TiffMatrix kLogLuvXyzToRgb = {
    {{2.690, -1.276, -0.414}, {-1.022, 1.978, 0.044}, {0.061, -0.224, 1.163}}};

// 24-bit LogLuv numbers the square cells that cover the visible colours in the (u', v') plane,
// row by row. A row is its first u' in millionths and its number of cells.
constexpr double kUvCellSize = 0.0035;
constexpr double kFirstV = 0.01694;
constexpr std::pair<int32_t, uint32_t> kUvRows[] = {
    {247663, 4},  {243779, 6},  {241684, 7},  {237874, 9},  {235906, 10}, {232153, 12},
    {228352, 14}, {226259, 15}, {222371, 17}, {220410, 18}, {214710, 21}, {212714, 22},
    {210721, 23}, {204976, 26}, {202986, 27}, {199245, 29}, {195525, 31}, {193560, 32},
    {189878, 34}, {186216, 36}, {186216, 36}, {182592, 38}, {179003, 40}, {175466, 42},
    {172001, 44}, {172001, 44}, {168612, 46}, {168612, 46}, {163575, 49}, {158642, 52},
    {158642, 52}, {158642, 52}, {153815, 55}, {153815, 55}, {149097, 58}, {149097, 58},
    {142746, 62}, {142746, 62}, {142746, 62}, {138270, 65}, {138270, 65}, {138270, 65},
    {132166, 69}, {132166, 69}, {126204, 73}, {126204, 73}, {126204, 73}, {120381, 77},
    {120381, 77}, {120381, 77}, {120381, 77}, {112962, 82}, {112962, 82}, {112962, 82},
    {107450, 86}, {107450, 86}, {107450, 86}, {107450, 86}, {100343, 91}, {100343, 91},
    {100343, 91}, {95126, 95},  {95126, 95},  {95126, 95},  {95126, 95},  {88276, 100},
    {88276, 100}, {88276, 100}, {88276, 100}, {81523, 105}, {81523, 105}, {81523, 105},
    {81523, 105}, {74861, 110}, {74861, 110}, {74861, 110}, {74861, 110}, {68290, 115},
    {68290, 115}, {68290, 115}, {68290, 115}, {63573, 119}, {63573, 119}, {63573, 119},
    {63573, 119}, {57219, 124}, {57219, 124}, {57219, 124}, {57219, 124}, {50985, 129},
    {50985, 129}, {50985, 129}, {50985, 129}, {50985, 129}, {44859, 134}, {44859, 134},
    {44859, 134}, {44859, 134}, {40571, 138}, {40571, 138}, {40571, 138}, {40571, 138},
    {36339, 142}, {36339, 142}, {36339, 142}, {36339, 142}, {32139, 146}, {32139, 146},
    {32139, 146}, {32139, 146}, {27947, 150}, {27947, 150}, {27947, 150}, {23739, 154},
    {23739, 154}, {23739, 154}, {23739, 154}, {19504, 158}, {19504, 158}, {19504, 158},
    {16976, 161}, {16976, 161}, {16976, 161}, {16976, 161}, {12639, 165}, {12639, 165},
    {12639, 165}, {9991, 168},  {9991, 168},  {9991, 168},  {9016, 170},  {9016, 170},
    {9016, 170},  {6217, 173},  {6217, 173},  {5097, 175},  {5097, 175},  {5097, 175},
    {3909, 177},  {3909, 177},  {2340, 177},  {2389, 170},  {1068, 164},  {1653, 157},
    {717, 150},   {1614, 143},  {270, 136},   {484, 129},   {1103, 123},  {1242, 115},
    {1188, 109},  {1011, 103},  {709, 97},    {301, 89},    {2416, 82},   {3251, 76},
    {3246, 69},   {4141, 62},   {5963, 55},   {8839, 47},   {10490, 40},  {16994, 31},
    {23659, 21},
};

std::pair<double, double> DecodeUv(uint32_t index) {
  constexpr std::pair kNeutral = {0.210526316, 0.473684211};
  double v = kFirstV + kUvCellSize / 2;
  for (const auto& [first_u, cells] : kUvRows) {
    if (index < cells) return {first_u / 1e6 + (index + 0.5) * kUvCellSize, v};
    index -= cells;
    v += kUvCellSize;
  }
  return kNeutral;
}

TiffBgr LuvToBgr(double luminance, double u, double v) {
  const double scale = 1 / (6 * u - 16 * v + 12);
  const double x = 9 * u * scale;
  const double y = 4 * v * scale;
  TiffVector xyz = {x / y * luminance, luminance, (1 - x - y) / y * luminance};
  for (double& value : xyz) value = std::pow(std::max(value, 0.0), 1 / kLogGamma);
  const TiffVector rgb = Tiff_Transform(kLogLuvXyzToRgb, xyz);
  return {RoundCast<uint8_t>(rgb[2] * 255), RoundCast<uint8_t>(rgb[1] * 255),
          RoundCast<uint8_t>(rgb[0] * 255)};
}

double LogLToLuminance(int16_t code) { return code <= 0 ? 0 : std::exp2((code + 0.5) / 256 - 64); }

uint8_t EncodeSrgb(double linear) {
  constexpr size_t kSteps = 16383;
  static const std::vector<uint8_t> kCurve = [] {
    std::vector<uint8_t> curve;
    for (size_t i = 0; i <= kSteps; ++i) {
      const double x = static_cast<double>(i) / kSteps;
      curve.push_back(RoundCast<uint8_t>(
          255 * (x <= 0.0031308 ? 12.92 * x : 1.055 * std::pow(x, 1 / 2.4) - 0.055)));
    }
    return curve;
  }();
  return kCurve[static_cast<size_t>(std::clamp(linear, 0.0, 1.0) * kSteps + 0.5)];
}

int64_t ToFixed(double value) { return RoundCast<int32_t>(value * 65536); }

}  // namespace

TiffVector Tiff_Transform(const TiffMatrix& matrix, const TiffVector& vector) {
  TiffVector result;
  std::ranges::transform(matrix, result.begin(), [&](const TiffVector& row) {
    return row[0] * vector[0] + row[1] * vector[1] + row[2] * vector[2];
  });
  return result;
}

TiffBgr Tiff_LabToBgr(uint8_t lightness, int a, int b) {
  const auto expand = [](double t) { return t > 0.206893 ? t * t * t : (t - 16.0 / 116) / 7.787; };
  const double fy = (lightness * 100.0 / 255 + 16) / 116;
  const TiffVector rgb = Tiff_Transform(
      kTiffXyzToSrgb,
      {0.950456 * expand(fy + a / 500.0), expand(fy), 1.088754 * expand(fy - b / 200.0)});
  return {EncodeSrgb(rgb[2]), EncodeSrgb(rgb[1]), EncodeSrgb(rgb[0])};
}

uint8_t Tiff_LogLToGray(int16_t code) {
  return ClampCast<uint8_t>(256 * std::pow(LogLToLuminance(code), 1 / kLogGamma));
}

TiffBgr Tiff_LogLuv24ToBgr(uint32_t code) {
  constexpr int kChromaBits = 14;
  const uint32_t exponent = code >> kChromaBits;
  const auto [u, v] = DecodeUv(code & ((1 << kChromaBits) - 1));
  return LuvToBgr(exponent == 0 ? 0 : std::exp2((exponent + 0.5) / 64 - 12), u, v);
}

TiffBgr Tiff_LogLuv32ToBgr(uint32_t code) {
  const auto coordinate = [](uint32_t index) { return ((index & 0xFF) + 0.5) / 410; };
  return LuvToBgr(LogLToLuminance(static_cast<int16_t>(code >> 16)), coordinate(code >> 8),
                  coordinate(code));
}

CTiffYCbCrConverter::CTiffYCbCrConverter(const TiffVector& luma)
    : cr_to_red_(ToFixed(2 - 2 * luma[0])),
      cb_to_blue_(ToFixed(2 - 2 * luma[2])),
      cr_to_green_(-ToFixed(luma[0] * (2 - 2 * luma[0]) / luma[1])),
      cb_to_green_(-ToFixed(luma[2] * (2 - 2 * luma[2]) / luma[1])) {}

TiffBgr CTiffYCbCrConverter::ToBgr(int y, int cb, int cr) const {
  const auto add = [y](int64_t fixed) { return ClampCast<uint8_t>(y + ((fixed + 32768) >> 16)); };
  cb -= 128;
  cr -= 128;
  return {add(cb_to_blue_ * cb), add(cb_to_green_ * cb + cr_to_green_ * cr), add(cr_to_red_ * cr)};
}
