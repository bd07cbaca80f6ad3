#include "pdf/objects/streams/predictor.h"

#include <algorithm>
#include <bit>

#include "base/bit_io.h"
#include "base/byte_reader.h"
#include "base/filters/damage.h"
#include "base/filters/filter.h"
#include "imaging/coders/png_filters.h"
#include "pdf/objects/errors.h"

namespace {

constexpr uint32_t kTiffPredictor = 2;
constexpr uint32_t kFirstPngPredictor = 10;
constexpr uint32_t kLastPngPredictor = 15;
constexpr uint32_t kMaxColors = 256;

void DecodeTiffRow(ByteSpan row, const PdfPredictorParams& params, Bytes* output) {
  CBitReader reader(row);
  CBitWriter writer(output);
  std::vector<uint32_t> left(params.colors);
  for (uint64_t i = 0; i < uint64_t{params.columns} * params.colors && !reader.AtEnd(); ++i) {
    uint32_t& sample = left[i % params.colors];
    sample += reader.Read(params.bits_per_component);
    writer.Write(sample, params.bits_per_component);
  }
  writer.AlignToByte();
}

}  // namespace

ErrCode Pdf_DecodePredictor(ByteSpan input, const PdfPredictorParams& params, Bytes* output) {
  const bool is_png =
      params.predictor >= kFirstPngPredictor && params.predictor <= kLastPngPredictor;
  if (!is_png && params.predictor != kTiffPredictor) {
    AppendBytes(output, input);
    return kOk;
  }
  const auto row_bits =
      CheckedMul<int32_t>(params.columns, params.colors, params.bits_per_component);
  if (row_bits.value_or(0) == 0 || params.colors > kMaxColors || params.bits_per_component > 16 ||
      !std::has_single_bit(params.bits_per_component)) {
    return kErrPdfBadDecodeParms;
  }

  // A last row that is cut short is decoded as far as it goes: writers end data so whose length
  // is no multiple of the rows, and only the reader of the rows, such as a picture, knows whether
  // it needs the rest, and names it. A row of a filter type out of range is taken as it stands,
  // and is damage, which the caller is told of, as a PNG file's row reader tells it.
  const size_t row_size = std::min<size_t>(DivideRoundingUp(*row_bits, 8), input.size());
  bool damaged = false;
  Bytes previous(row_size);
  for (CByteReader reader(input); !reader.AtEnd();) {
    const unsigned type = is_png ? reader.U8() : 0;
    const ByteSpan row = reader.Take(std::min(row_size, reader.Remaining()));
    if (!is_png) {
      DecodeTiffRow(row, params, output);
      continue;
    }
    AppendBytes(output, row);
    const MutableByteSpan decoded = MutableByteSpan(*output).last(row.size());
    const unsigned filter_type = type < kFirstPngPredictor ? type : type - kFirstPngPredictor;
    damaged |= filter_type > kPngLastFilterType;
    Codec_PngUnfilterRow(decoded, previous, params.colors * params.bits_per_component,
                         static_cast<uint8_t>(filter_type));
    std::ranges::copy(decoded, previous.begin());
  }
  return damaged ? kWarnDataDamaged : kOk;
}
