#include "imaging/core/pixels/resampler.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "base/checked_math.h"
#include "imaging/core/pixels/row_packer.h"

namespace {

// Blue, green and red times the opacity, and the alpha: what is invisible gives no colour.
using Sample = float __attribute__((vector_size(16)));

Sample ToSample(Bgra pixel) {
  const Sample sample = {1.0f * pixel.blue, 1.0f * pixel.green, 1.0f * pixel.red, 255};
  return pixel.alpha == 255 ? sample : sample * (pixel.alpha / 255.0f);
}

// An exact half rounds down, so that a black line one pixel wide survives halving.
uint8_t ToLevel(float value) {
  return static_cast<uint8_t>(std::clamp(value + 0.499f, 0.f, 255.f));
}

Bgra ToPixel(Sample sample) {
  const uint8_t alpha = ToLevel(sample[3]);
  if (alpha == 0) return {};
  sample *= 255 / sample[3];
  return {ToLevel(sample[0]), ToLevel(sample[1]), ToLevel(sample[2]), alpha};
}

double Radius(ImgResample method) {
  return method == ImgResample::kLinear ? 0.5 : method == ImgResample::kBilinear ? 1 : 2;
}

// A box, a triangle, or the Catmull-Rom spline.
double Kernel(ImgResample method, double offset) {
  const double x = std::abs(offset);
  if (method == ImgResample::kLinear) return offset > -0.5 && offset <= 0.5;
  if (method == ImgResample::kBilinear) return std::max(0.0, 1 - x);
  if (x < 1) return (1.5 * x - 2.5) * x * x + 1;
  return x < 2 ? ((-0.5 * x + 2.5) * x - 4) * x + 2 : 0;
}

// For each target pixel along one axis, the source pixels that make it and their weights.
class CAxisFilter {
 public:
  CAxisFilter(double from, double to, uint32_t size, ImgResample method)
      : begin_(static_cast<uint32_t>(from)), end_(static_cast<uint32_t>(std::ceil(to))) {
    const double scale = (to - from) / size;
    for (uint32_t i = 0; i < size; ++i) Append(from + (i + 0.5) * scale, scale, method);
  }

  uint32_t Begin() const { return begin_; }
  uint32_t End() const { return end_; }
  size_t MostTaps() const { return most_taps_; }
  uint32_t First(size_t i) const { return firsts_[i]; }
  std::span<const float> Weights(size_t i) const {
    return {weights_.data() + starts_[i], starts_[i + 1] - starts_[i]};
  }

 private:
  void Append(double centre, double scale, ImgResample method) {
    const double spread = std::max(scale, 1.0);
    const double reach = Radius(method) * spread;
    const uint32_t first = std::clamp(ClampCast<uint32_t>(centre - reach), begin_, end_ - 1);
    const uint32_t end =
        std::clamp(ClampCast<uint32_t>(std::ceil(centre + reach)), first + 1, end_);
    const bool by_area = method == ImgResample::kLinear && scale > 1;
    double total = 0;
    for (uint32_t x = first; x < end; ++x) {
      const double weight =
          by_area ? std::min(x + 1.0, centre + reach) - std::max(1.0 * x, centre - reach)
                  : Kernel(method, (x + 0.5 - centre) / spread);
      weights_.push_back(static_cast<float>(weight));
      total += weight;
    }
    for (float& weight : std::span(weights_).subspan(starts_.back())) {
      weight = static_cast<float>(total > 0 ? weight / total : 1.0 / (end - first));
    }
    firsts_.push_back(first);
    starts_.push_back(weights_.size());
    most_taps_ = std::max<size_t>(most_taps_, end - first);
  }

  uint32_t begin_;
  uint32_t end_;
  size_t most_taps_ = 0;
  std::vector<uint32_t> firsts_;
  std::vector<size_t> starts_ = {0};
  std::vector<float> weights_;
};

void FilterRow(const CAxisFilter& filter, std::span<const Sample> source,
               std::span<Sample> target) {
  for (size_t x = 0; x < target.size(); ++x) {
    const Sample* in = &source[filter.First(x) - filter.Begin()];
    Sample sum = {};
    for (const float weight : filter.Weights(x)) sum += *in++ * weight;
    target[x] = sum;
  }
}

// Reads a raster between its pixels; all around it lies the background.
class CPointSampler {
 public:
  CPointSampler(const Raster& raster, Bgra background, ImgResample method)
      : width_(raster.Width()),
        height_(raster.Height()),
        background_(background),
        method_(method),
        pixels_(size_t{raster.Width()} * raster.Height()) {
    const CRowUnpacker source(raster);
    for (uint32_t y = 0; y < raster.Height(); ++y) {
      source.Unpack(0, y, PixelSpan(pixels_).subspan(y * width_, width_));
    }
  }

  Bgra At(double x, double y) const {
    const double radius = Radius(method_);
    const int taps = static_cast<int>(2 * radius);
    const auto left = static_cast<int64_t>(std::floor(x - radius + 0.5));
    const auto top = static_cast<int64_t>(std::floor(y - radius + 0.5));
    if (left + taps <= 0 || top + taps <= 0 || left >= width_ || top >= height_) return background_;
    if (taps == 1) return Pixel(left, top);
    std::array<float, 4> across{};
    for (int i = 0; i < taps; ++i)
      across[i] = static_cast<float>(Kernel(method_, left + i + 0.5 - x));
    Sample sum = {};
    for (int j = 0; j < taps; ++j) {
      const auto down = static_cast<float>(Kernel(method_, top + j + 0.5 - y));
      for (int i = 0; i < taps; ++i) sum += ToSample(Pixel(left + i, top + j)) * (across[i] * down);
    }
    return ToPixel(sum);
  }

 private:
  Bgra Pixel(int64_t x, int64_t y) const {
    return x < 0 || y < 0 || x >= width_ || y >= height_ ? background_ : pixels_[y * width_ + x];
  }

  int64_t width_;
  int64_t height_;
  Bgra background_;
  ImgResample method_;
  std::vector<Bgra> pixels_;
};

}  // namespace

void Img_Resample(const CRowUnpacker& source, const ImgRegion& region, uint32_t width,
                  uint32_t height, ImgResample method, const PixelRowSink& sink) {
  const CAxisFilter across(region.left, region.right, width, method);
  const CAxisFilter down(region.top, region.bottom, height, method);
  std::vector<Bgra> source_pixels(across.End() - across.Begin());
  std::vector<Sample> source_samples(source_pixels.size());
  // Only the filtered rows that the current target row needs are kept.
  std::vector<Sample> ring(down.MostTaps() * width);
  const auto filtered = [&](size_t y) {
    return std::span(ring).subspan(y % down.MostTaps() * width, width);
  };
  std::vector<Sample> sums(width);
  std::vector<Bgra> pixels(width);
  uint32_t next_source_row = down.Begin();
  for (uint32_t y = 0; y < height; ++y) {
    std::ranges::fill(sums, Sample{});
    uint32_t source_row = down.First(y);
    for (const float weight : down.Weights(y)) {
      for (; next_source_row <= source_row; ++next_source_row) {
        source.Unpack(across.Begin(), next_source_row, source_pixels);
        std::ranges::transform(source_pixels, source_samples.begin(),
                               [](Bgra pixel) { return ToSample(pixel); });
        FilterRow(across, source_samples, filtered(next_source_row));
      }
      const std::span<const Sample> row = filtered(source_row++);
      for (uint32_t x = 0; x < width; ++x) sums[x] += row[x] * weight;
    }
    std::ranges::transform(sums, pixels.begin(), [](Sample sum) { return ToPixel(sum); });
    sink(y, pixels);
  }
}

PagePixelType Img_ContinuousType(const PixelFormat& format) {
  const bool gray =
      Img_IsIndexed(format.type) ? format.HasGrayPalette() : Img_IsGrayType(format.type);
  if (format.HasTransparency()) return gray ? PagePixelType::kGrayAlpha16 : PagePixelType::kRgba32;
  return gray ? PagePixelType::kGray8 : PagePixelType::kRgb24;
}

ErrCode Img_Resize(Raster* raster, uint32_t width, uint32_t height, ImgResample method) {
  const PixelFormat& format = raster->format;
  const bool keeps_type = method == ImgResample::kLinear || !Img_IsIndexed(format.type);
  Raster result;
  RETURN_IF_FAILED(result.Create(
      width, height,
      keeps_type ? format : PixelFormat::Of(Img_ContinuousType(format), format.background_color)));
  // Clear pixels are mixed as clear, never as the colour that their key happens to have.
  CRowPacker packer(result.format, false, ColorKey::kApply);
  Img_Resample(CRowUnpacker(*raster), ImgRegion::Of(raster->Bounds()), width, height, method,
               [&](uint32_t y, PixelSpan pixels) { packer.Pack(pixels, result.rows.Row(y)); });
  *raster = std::move(result);
  return kOk;
}

ErrCode Img_Rotate(Raster* raster, double degrees, uint32_t background, ImgResample method) {
  const double sine = std::sin(std::fmod(degrees, 360) * std::numbers::pi / 180);
  const double cosine = std::cos(std::fmod(degrees, 360) * std::numbers::pi / 180);
  const double width = raster->Width();
  const double height = raster->Height();
  // The slack keeps a quarter turn from growing by a pixel.
  const auto extent = [&](double along, double across) {
    return ClampCast<uint32_t>(
        std::ceil(std::abs(along * cosine) + std::abs(across * sine) - 1e-6));
  };
  Raster result;
  RETURN_IF_FAILED(result.Create(
      extent(width, height), extent(height, width),
      PixelFormat::Of(Img_ContinuousType(raster->format), raster->format.background_color)));
  if (!Img_HasAlpha(result.format.type)) background |= kImgOpaque;
  const CPointSampler sampler(*raster, Bgra::FromColor(background), method);
  CRowPacker packer(result.format);
  std::vector<Bgra> pixels(result.Width());
  for (uint32_t y = 0; y < result.Height(); ++y) {
    const double dy = y + 0.5 - result.Height() / 2.0;
    for (uint32_t x = 0; x < result.Width(); ++x) {
      const double dx = x + 0.5 - result.Width() / 2.0;
      pixels[x] =
          sampler.At(width / 2 + dx * cosine - dy * sine, height / 2 + dx * sine + dy * cosine);
    }
    packer.Pack(pixels, result.rows.Row(y));
  }
  *raster = std::move(result);
  return kOk;
}
