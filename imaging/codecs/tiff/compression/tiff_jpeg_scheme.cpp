#include "imaging/codecs/tiff/compression/tiff_jpeg_scheme.h"

#include <algorithm>

#include "imaging/codecs/tiff/compression/tiff_old_jpeg.h"
#include "imaging/coders/jpeg/jpeg_codec.h"

namespace {

constexpr uint32_t kBaselineProcess = 1;
constexpr size_t kMaxTablesSize = 1 << 20;
constexpr ErrCode kEnoughRows = Tiff_Error(ErrCommon::kEndOfData);

class CTiffJpegScheme final : public CTiffScheme {
 public:
  // `old_header` is what goes before each strip of an old-style page, if anything.
  CTiffJpegScheme(const TiffLayout& stored, Bytes tables, Bytes old_header)
      : stored_(stored), tables_(std::move(tables)), old_header_(std::move(old_header)) {
    codec_.SetTables(tables_);
  }

  ErrCode Decode(ByteSpan input, uint32_t rows, Bytes* output) override {
    Bytes completed;
    if (!Tiff_StartsJpeg(input)) {
      completed = Tiff_CompleteJpeg(old_header_, input, stored_.tile_width, rows);
      input = completed;
    }
    JpegHeader header;
    if (Err_Failed(codec_.PrepareDecode(input, &header)) || !Fits(header)) return kWarnTiffStream;
    const size_t row_bytes = stored_.Decoded().RowBytes();
    const ErrCode result = codec_.Decode(ChooseSpaces(header), [&](uint32_t y, ByteSpan row) {
      if (y == rows) return kEnoughRows;
      AppendBytes(output, row);
      output->resize((y + 1) * row_bytes);
      return kOk;
    });
    const bool is_wide_enough = header.width >= std::min(stored_.tile_width, stored_.width);
    return (result == kOk || result == kEnoughRows) && is_wide_enough ? kOk : kWarnTiffStream;
  }

 private:
  // A frame may overlap its tile, but not by so much that it takes the time of another page.
  bool Fits(const JpegHeader& header) const {
    constexpr uint64_t kSlack = 1 << 16;
    return header.components == stored_.SamplesInTile() &&
           uint64_t{header.width} * header.height / 4 <=
               uint64_t{stored_.tile_width} * stored_.tile_height + kSlack;
  }

  // The photometric says what the components are; only old-style files are not to be trusted.
  JpegColorSpace ChooseSpaces(const JpegHeader& header) {
    if (header.components == 3 && stored_.Decoded().photometric == TiffPhotometric::kRgb) {
      if (stored_.compression == TiffCompression::kOldJpeg) return JpegColorSpace::kRgb;
      if (stored_.photometric == TiffPhotometric::kYCbCr) {
        codec_.SetStoredColorSpace(JpegColorSpace::kYCbCr);
        return JpegColorSpace::kRgb;
      }
    }
    codec_.SetStoredColorSpace(JpegColorSpace::kUnknown);
    return JpegColorSpace::kUnknown;
  }

  TiffLayout stored_;
  Bytes tables_;
  Bytes old_header_;
  CJpegCodec codec_;
};

}  // namespace

ErrCode Codec_TiffCreateJpegDecoder(const CTiffDirectory& directory, const TiffLayout& stored,
                                    std::unique_ptr<CTiffScheme>* scheme) {
  if (directory.GetInt(TiffTag::kJpegProc, kBaselineProcess) != kBaselineProcess) {
    return kErrTiffCompression;
  }
  Bytes old_header;
  if (stored.compression == TiffCompression::kOldJpeg && !Tiff_FindWholeJpeg(directory)) {
    RETURN_IF_FAILED(Tiff_BuildOldJpegHeader(directory, stored, &old_header));
  }
  *scheme = std::make_unique<CTiffJpegScheme>(
      stored, directory.GetBytes(TiffTag::kJpegTables, kMaxTablesSize), std::move(old_header));
  return kOk;
}
