#include "imaging/codecs/tiff/compression/tiff_scheme.h"

#include <algorithm>

#include "base/error_registry.h"
#include "base/filters/fax_decoder.h"
#include "base/filters/fax_encoder.h"
#include "base/filters/flate.h"
#include "base/filters/lzw.h"
#include "base/filters/run_length.h"
#include "base/filters/z_stream.h"
#include "base/text/format.h"
#include "imaging/codecs/tiff/compression/tiff_jpeg_scheme.h"
#include "imaging/codecs/tiff/compression/tiff_row_schemes.h"

namespace {

using enum TiffCompression;

// "White" runs are always 0 bits; the photometric alone gives them their colour.
FaxParams MakeFaxParams(const TiffLayout& layout, uint32_t t4_options) {
  FaxParams params = {.columns = layout.tile_width, .end_of_block = false, .black_is_1 = true};
  if (layout.compression == kGroup4) {
    params.k = -1;
    params.end_of_block = true;
  } else if (layout.compression == kGroup3) {
    params.k = t4_options & kTiffT4TwoDimensional ? 1 : 0;
    params.end_of_line = true;
    params.row_alignment = t4_options & kTiffT4FillBits ? 8 : 1;
  } else {
    params.row_alignment = layout.compression == kCcittRleWord ? 16 : 8;
  }
  return params;
}

bool SuitsFax(const TiffLayout& layout) {
  return layout.bits == 1 && layout.samples == 1 && layout.tile_width <= FaxParams::kMaxColumns;
}

class CTiffFaxScheme final : public CTiffScheme {
 public:
  explicit CTiffFaxScheme(const FaxParams& params) : params_(params) {}

  ErrCode Decode(ByteSpan input, uint32_t rows, Bytes* output) override {
    constexpr unsigned kEolZeros = 11;
    FaxParams params = params_;
    if (params.end_of_line) {
      // Fill bits are passed over with their EOL, whatever the options say; some writers leave
      // the EOLs out.
      params.row_alignment = 1;
      params.end_of_line = params.search_eol = CBitReader(input).Peek(kEolZeros) == 0;
    }
    CFaxDecoder decoder(params, input);
    Bytes row(params.RowSize());
    for (; rows > 0 && decoder.DecodeRow(row); --rows) AppendBytes(output, row);
    return decoder.SawDamage() ? kWarnTiffStream : kOk;
  }

 private:
  FaxParams params_;
};

// The schemes that know nothing of rows.
class CTiffByteScheme final : public CTiffScheme {
 public:
  using Function = ErrCode (*)(ByteSpan input, size_t size, Bytes* output);

  CTiffByteScheme(Function decode, size_t row_bytes) : decode_(decode), row_bytes_(row_bytes) {}

  ErrCode Decode(ByteSpan input, uint32_t rows, Bytes* output) override {
    return decode_(input, rows * row_bytes_, output);
  }

 private:
  Function decode_;
  size_t row_bytes_;
};

ErrCode Copy(ByteSpan input, size_t size, Bytes* output) {
  AppendBytes(output, input.first(std::min(size, input.size())));
  return kOk;
}

ErrCode DecodeLzw(ByteSpan input, size_t size, Bytes* output) {
  CLzwCoder::Decode(input, true, size, output);
  return kOk;
}

ErrCode Inflate(ByteSpan input, size_t size, Bytes* output) {
  constexpr size_t kPieceSize = 1 << 18;
  CZStream stream;
  if (stream.InflateInit() != ZResult::kOk) return kErrTiffDecoderStart;
  stream.SetInput(input);
  ErrCode result = kOk;
  for (ZResult step = ZResult::kOk; step == ZResult::kOk && output->size() < size;) {
    const size_t done = output->size();
    output->resize(std::min(done + kPieceSize, size));
    stream.SetOutput(MutableByteSpan(*output).subspan(done));
    step = stream.Inflate();
    output->resize(output->size() - stream.OutputLeft());
    if (step == ZResult::kDataError) {
      result = kWarnTiffStream;
      step = stream.InflateSync();
    }
  }
  return result;
}

// Packets should end with their row, but some writers let them run on.
ErrCode DecodePackBits(ByteSpan input, size_t size, Bytes* output) {
  constexpr int kNoOperation = -128;
  for (CByteReader reader(input); reader.Remaining() > 1 && output->size() < size;) {
    const int header = reader.I8();
    if (header >= 0) {
      AppendBytes(output, reader.Take(std::min<size_t>(header + 1, reader.Remaining())));
    } else if (header != kNoOperation) {
      output->insert(output->end(), 1 - header, reader.U8());
    }
  }
  output->resize(std::min(output->size(), size));
  return kOk;
}

CTiffByteScheme::Function FindByteScheme(TiffCompression compression) {
  switch (compression) {
    case kNone:
      return Copy;
    case kLzw:
      return DecodeLzw;
    case kDeflate:
    case kOldDeflate:
      return Inflate;
    case kPackBits:
      return DecodePackBits;
    default:
      return nullptr;
  }
}

}  // namespace

ErrCode Codec_TiffCreateDecoder(const CTiffDirectory& directory, const TiffLayout& stored,
                                std::unique_ptr<CTiffScheme>* scheme) {
  if (stored.IsJpeg()) return Codec_TiffCreateJpegDecoder(directory, stored, scheme);
  if (const auto function = FindByteScheme(stored.compression)) {
    *scheme = std::make_unique<CTiffByteScheme>(function, stored.RowBytes());
  } else if (stored.IsFax() && SuitsFax(stored)) {
    *scheme = std::make_unique<CTiffFaxScheme>(
        MakeFaxParams(stored, directory.GetInt(TiffTag::kT4Options, 0)));
  } else if (stored.compression == kThunderScan) {
    *scheme = Tiff_CreateThunderScanScheme(stored);
  } else if (stored.compression == kSgiLog || stored.compression == kSgiLog24) {
    const TiffLayout decoded = stored.Decoded();
    const bool fits = (stored.photometric == TiffPhotometric::kLogL && stored.samples == 1) ||
                      (stored.photometric == TiffPhotometric::kLogLuv && stored.samples == 3);
    if (fits && !stored.planar) {
      *scheme = decoded.bits == 24 ? std::make_unique<CTiffByteScheme>(Copy, decoded.RowBytes())
                                   : Tiff_CreateLogLuvScheme(decoded);
    }
  }
  if (*scheme) return kOk;
  // A scheme that is read, but not for these samples, is named by its number too.
  return Err_FailWith(kErrTiffCompression,
                      Str_FormatA("its compression %u (Compression) is not read for %s",
                                  static_cast<uint32_t>(stored.compression), stored.Describe()));
}

ErrCode Codec_TiffEncodeStrip(const TiffLayout& layout, const TiffEncodeOptions& options,
                              ByteSpan rows, Bytes* output) {
  const size_t row_bytes = layout.RowBytes();
  if (layout.IsFax()) {
    if (!SuitsFax(layout)) return kErrTiffCompression;
    CFaxEncoder encoder(MakeFaxParams(layout, options.t4_options), output);
    for (; !rows.empty(); rows = rows.subspan(row_bytes)) encoder.EncodeRow(rows);
    encoder.Finish();
  } else if (layout.compression == kPackBits) {
    // PDF's run-length filter is PackBits with a mark at the end.
    for (; !rows.empty(); rows = rows.subspan(row_bytes)) {
      RETURN_IF_FAILED(Flt_RunLengthEncode(rows.first(row_bytes), output));
      output->pop_back();
    }
  } else if (layout.compression == kLzw) {
    CLzwCoder::Encode(rows, output);
  } else if (layout.compression == kDeflate || layout.compression == kOldDeflate) {
    if (Err_Failed(Flt_FlateEncode(rows, output, options.zip_level))) return kErrTiffEncoder;
  } else {
    AppendBytes(output, rows);
  }
  return kOk;
}
