#include "imaging/coders/jpeg/jpeg_codec.h"

#include <algorithm>
#include <utility>

#include "imaging/coders/jpeg/jpeg_library.h"
#include "imaging/coders/jpeg/jpeg_markers.h"
#include "imaging/coders/picture_limits.h"

namespace {

// In the order of JpegFrameType.
constexpr JpegMarker kFrameMarkers[] = {
    JpegMarker::kBaselineFrame, JpegMarker::kExtendedFrame, JpegMarker::kProgressiveFrame,
    JpegMarker::kExtendedArithmeticFrame, JpegMarker::kProgressiveArithmeticFrame};

const jpeg::Library& LibraryFor(uint32_t precision) {
  return precision == 12 ? jpeg::kLibrary12 : jpeg::kLibrary8;
}

void InvertedCmykToBgr(ByteSpan cmyk, MutableByteSpan bgr) {
  for (size_t x = 0; x < bgr.size() / 3; ++x) {
    const uint8_t* inks = &cmyk[4 * x];
    for (int i = 0; i < 3; ++i) bgr[3 * x + i] = static_cast<uint8_t>(inks[2 - i] * inks[3] / 255);
  }
}

}  // namespace

CJpegCodec::CJpegCodec() = default;
CJpegCodec::~CJpegCodec() = default;

ErrCode CJpegCodec::PrepareDecode(ByteSpan data, JpegHeader* header, MoreInput more) {
  header_read_ = false;
  held_.clear();
  std::optional<JpegSegment> frame = Codec_JpegFindSegment(data, kFrameMarkers);
  // The frame's header tells which build of the library decodes the image.
  while (!frame && more) {
    const ByteSpan piece = more();
    if (piece.empty()) break;
    if (held_.empty()) AppendBytes(&held_, data);
    AppendBytes(&held_, piece);
    data = held_;
    frame = Codec_JpegFindSegment(data, kFrameMarkers);
  }
  if (!frame || frame->size == 0) return kErrCodecsInvalid;
  header_.precision = data[frame->offset];
  header_.frame_type =
      static_cast<JpegFrameType>(std::ranges::find(kFrameMarkers, frame->marker) - kFrameMarkers);

  if (!decompressor_ || decompressor_->Precision() != header_.precision) {
    decompressor_ = LibraryFor(header_.precision).create_decompressor();
    // Bad tables matter only to an image that lacks its own, and that one then fails.
    if (!tables_.empty()) decompressor_->ReadTables(tables_);
  }
  if (!decompressor_->ReadHeader(data, std::move(more), &header_)) return kErrCodecsInvalid;
  header_read_ = true;
  *header = header_;
  return kOk;
}

ErrCode CJpegCodec::ReadRows(const CoderRowSink& sink) {
  switch (header_.color_space) {
    case JpegColorSpace::kGray:
      return Run(JpegColorSpace::kGray, false, sink, kOnlyRowsReached);
    case JpegColorSpace::kRgb:
    case JpegColorSpace::kYCbCr:
      return Run(JpegColorSpace::kRgb, true, sink, kOnlyRowsReached);
    case JpegColorSpace::kCmyk:
    case JpegColorSpace::kYcck: {
      Bytes bgr(size_t{header_.width} * 3);
      return Run(
          JpegColorSpace::kCmyk, false,
          [&](uint32_t y, ByteSpan cmyk) {
            InvertedCmykToBgr(cmyk, bgr);
            return sink(y, bgr);
          },
          kOnlyRowsReached);
    }
    default:
      return kErrCodecsColorSpace;
  }
}

ErrCode CJpegCodec::Decode(JpegColorSpace output, const CoderRowSink& sink) {
  return Run(output, false, sink, !kOnlyRowsReached);
}

ErrCode CJpegCodec::StartRows(JpegColorSpace output) { return Start(output, false); }

size_t CJpegCodec::RowBytes() const { return decompressor_->RowBytes(); }

ErrCode CJpegCodec::NextRow(MutableByteSpan row) {
  return decompressor_->ReadRow(row) ? kOk : kErrCodecsCorrupted;
}

ErrCode CJpegCodec::RowsFound() const {
  return decompressor_->SawDamage() ? kWarnCodecsCorrupted : kOk;
}

ErrCode CJpegCodec::StartPageRows() {
  switch (header_.color_space) {
    case JpegColorSpace::kGray:
      return Start(JpegColorSpace::kGray, false);
    case JpegColorSpace::kRgb:
    case JpegColorSpace::kYCbCr:
      return Start(JpegColorSpace::kRgb, true);
    default:
      return kErrCodecsColorSpace;
  }
}

bool CJpegCodec::SawDamage() const {
  return decompressor_->SawDamage() || decompressor_->FirstLostRow().has_value();
}

ErrCode CJpegCodec::Start(JpegColorSpace output, bool blue_first) {
  if (!std::exchange(header_read_, false)) return kErrCodecsInvalid;
  if (!Img_IsSizeAllowed(header_.width, header_.height)) return kErrCodecsTooLarge;
  if (!decompressor_->Start(header_.color_space, output, blue_first))
    return decompressor_->WasTooLarge() ? kErrCodecsTooLarge : kErrCodecsCorrupted;
  return kOk;
}

ErrCode CJpegCodec::Run(JpegColorSpace output, bool blue_first, const CoderRowSink& sink,
                        bool only_rows_reached) {
  RETURN_IF_FAILED(Start(output, blue_first));
  Bytes row(RowBytes());
  for (uint32_t y = 0; y < header_.height; ++y) {
    if (Err_Failed(NextRow(row))) return y == 0 ? kErrCodecsCorrupted : kWarnCodecsCorrupted;
    if (only_rows_reached && y > 0 && y >= decompressor_->FirstLostRow().value_or(header_.height)) {
      return kWarnCodecsCorrupted;
    }
    RETURN_IF_FAILED(sink(y, row));
  }
  return RowsFound();
}

ErrCode CJpegCodec::ReadHeader(ByteSpan data, JpegHeader* header) {
  return CJpegCodec().PrepareDecode(data, header);
}

ErrCode CJpegCodec::Encode(const JpegEncodeParams& params, const CoderRowSource& source,
                           Bytes* output, Bytes* tables) {
  return LibraryFor(params.precision).encode(params, source, output, tables);
}
