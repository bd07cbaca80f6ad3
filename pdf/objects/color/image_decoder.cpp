#include "pdf/objects/color/image_decoder.h"

#include <algorithm>
#include <bit>

#include "base/bit_io.h"
#include "base/checked_math.h"
#include "base/error_registry.h"
#include "base/text/format.h"
#include "pdf/objects/functions/function.h"

namespace {

// Whether the space passes these three colours through, as DeviceRGB and its profiles do.
bool IsPlainRgb(const CPdfColorSpace& space) {
  const PdfRgb probe = {0.25, 0.5, 0.75};
  return (space.Kind() == PdfColorSpaceKind::kDeviceRgb ||
          space.Kind() == PdfColorSpaceKind::kIccBased) &&
         space.ComponentCount() == 3 && space.ToRgb(probe) == probe;
}

}  // namespace

ErrCode CPdfImageDecoder::Setup(PdfImageFormat format) {
  format_ = std::move(format);
  const CPdfColorSpace* space = format_.space;
  if (space && space->Kind() == PdfColorSpaceKind::kPattern) return kErrPdfBadColorSpace;
  const unsigned bits = format_.bits_per_component = space ? format_.bits_per_component : 1;
  if (!std::has_single_bit(bits) || bits > (IsIndexed() ? 8 : 16)) {
    return Err_FailWith(Err_Make(ErrFacilityId::kParser, ErrCommon::kUnsupportedValue),
                        Str_FormatA("the picture declares %u bits a sample (BitsPerComponent), but "
                                    "samples have %s bits",
                                    bits, IsIndexed() ? "1, 2, 4 or 8" : "1, 2, 4, 8 or 16"));
  }
  components_ = space ? space->ComponentCount() : 1;
  const auto row_bits = CheckedMul<size_t>(format_.width, components_, bits);
  if (row_bits.value_or(0) == 0) return kErrPdfBadValue;
  input_row_size_ = DivideRoundingUp(*row_bits, 8);

  if (format_.decode.size() < 2 * components_) {
    format_.decode.clear();
    for (size_t i = 0; i < components_; ++i) {
      const PdfRange range =
          space && !IsIndexed() ? space->GetDecodeRanges()[i] : PdfRange{0, 1.0 * MaxSample()};
      format_.decode.insert(format_.decode.end(), {range.low, range.high});
    }
  }
  if (!space || format_.color_key.size() < 2 * components_) format_.color_key.clear();

  // A colour key makes pixels transparent, which a palette's page does not keep: keyed pictures of
  // any kind become colour with alpha.
  if (components_ == 1 && bits <= 8 && format_.color_key.empty()) {
    code_ = bits == 1 ? PdfPixelCode::kOneBit : PdfPixelCode::kOneByte;
  } else {
    code_ = format_.color_key.empty() ? PdfPixelCode::kBgr : PdfPixelCode::kBgra;
  }
  wide_gray_.clear();
  if (components_ == 1 && bits == 16 && format_.color_key.empty()) TakeWideGray();
  is_plain_rgb_ = code_ == PdfPixelCode::kBgr && bits == 8 && IsPlainRgb(*space) &&
                  format_.decode == std::vector<double>{0, 1, 0, 1, 0, 1};
  return kOk;
}

// A gray picture of 16-bit samples makes a page of gray levels, as one of 8 bits does, rather than
// one of colours three times its size.
void CPdfImageDecoder::TakeWideGray() {
  std::vector<uint8_t> levels(size_t{MaxSample()} + 1);
  for (uint32_t sample = 0; sample <= MaxSample(); ++sample) {
    const PaletteEntry pixel = ConvertPixel({&sample, 1});
    if (pixel[0] != pixel[1] || pixel[1] != pixel[2]) return;
    levels[sample] = pixel[0];
  }
  wide_gray_ = std::move(levels);
  code_ = PdfPixelCode::kOneByte;
}

size_t CPdfImageDecoder::OutputRowSize() const {
  if (code_ == PdfPixelCode::kOneBit) return input_row_size_;
  return size_t{format_.width} *
         (code_ == PdfPixelCode::kOneByte ? 1 : (code_ == PdfPixelCode::kBgr ? 3 : 4));
}

std::vector<CPdfImageDecoder::PaletteEntry> CPdfImageDecoder::GetPalette() const {
  if (code_ > PdfPixelCode::kOneByte) return {};
  if (!wide_gray_.empty()) {
    std::vector<PaletteEntry> levels;
    for (uint32_t level = 0; level <= UINT8_MAX; ++level) {
      const auto byte = static_cast<uint8_t>(level);
      levels.push_back({byte, byte, byte, UINT8_MAX});
    }
    return levels;
  }
  // Gray samples are spread over a whole byte; indices are not.
  const uint32_t last = code_ == PdfPixelCode::kOneBit || IsIndexed() ? MaxSample() : UINT8_MAX;
  std::vector<PaletteEntry> palette;
  for (uint32_t i = 0; i <= last; ++i) {
    const uint32_t sample = i * MaxSample() / last;
    palette.push_back(ConvertPixel({&sample, 1}));
  }
  return palette;
}

CPdfImageDecoder::PaletteEntry CPdfImageDecoder::ConvertPixel(
    std::span<const uint32_t> samples) const {
  double values[CPdfFunction::kMaxValues];
  bool is_keyed = !format_.color_key.empty();
  for (size_t i = 0; i < samples.size(); ++i) {
    values[i] = Pdf_Interpolate(samples[i], 0, MaxSample(), format_.decode[2 * i],
                                format_.decode[2 * i + 1]);
    is_keyed = is_keyed && samples[i] >= format_.color_key[2 * i] &&
               samples[i] <= format_.color_key[2 * i + 1];
  }
  if (IsIndexed()) values[0] += 0.5;
  const PdfRgb rgb = format_.space ? format_.space->ToRgb({values, samples.size()})
                                   : PdfRgb{values[0], values[0], values[0]};
  const auto to_byte = [](double channel) { return ClampCast<uint8_t>(channel * UINT8_MAX + 0.5); };
  return {to_byte(rgb[2]), to_byte(rgb[1]), to_byte(rgb[0]), to_byte(is_keyed ? 0 : 1)};
}

void CPdfImageDecoder::ConvertRow(ByteSpan input, MutableByteSpan output) const {
  output = output.first(OutputRowSize());
  if (code_ > PdfPixelCode::kOneByte) return ConvertColorRow(input, output);
  if (!wide_gray_.empty()) {
    const auto at = [&](size_t i) { return i < input.size() ? input[i] : uint8_t{0}; };
    for (size_t x = 0; x < output.size(); ++x)
      output[x] = wide_gray_[at(2 * x) << 8 | at(2 * x + 1)];
    return;
  }
  const unsigned bits = code_ == PdfPixelCode::kOneBit ? 8 : format_.bits_per_component;
  const uint32_t scale = bits == 8 || IsIndexed() ? 1 : UINT8_MAX / MaxSample();
  CBitReader reader(input);
  for (uint8_t& pixel : output) pixel = static_cast<uint8_t>(reader.Read(bits) * scale);
}

void CPdfImageDecoder::ConvertColorRow(ByteSpan input, MutableByteSpan output) const {
  if (is_plain_rgb_ && input.size() >= output.size()) {
    for (size_t i = 0; i < output.size(); i += 3)
      std::reverse_copy(&input[i], &input[i] + 3, &output[i]);
    return;
  }
  const size_t pixel_size = output.size() / format_.width;
  CBitReader reader(input);
  std::vector<uint32_t> samples(components_), previous;
  PaletteEntry pixel{};
  for (size_t i = 0; i < output.size(); i += pixel_size) {
    for (uint32_t& sample : samples) sample = reader.Read(format_.bits_per_component);
    if (samples != previous) pixel = ConvertPixel(previous = samples);
    std::copy_n(pixel.begin(), pixel_size, &output[i]);
  }
}
