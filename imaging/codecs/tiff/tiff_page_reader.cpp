#include "imaging/codecs/tiff/tiff_page_reader.h"

#include <algorithm>

#include "base/bit_io.h"
#include "base/error_registry.h"
#include "base/filters/damage.h"
#include "base/scope_exit.h"
#include "base/text/format.h"
#include "imaging/codecs/support/format_errors.h"
#include "imaging/codecs/tiff/color/tiff_pixel_converter.h"
#include "imaging/codecs/tiff/compression/tiff_old_jpeg.h"
#include "imaging/codecs/tiff/compression/tiff_predictor.h"
#include "imaging/codecs/tiff/compression/tiff_scheme.h"

namespace {

using enum TiffCompression;

constexpr uint32_t kLowBitsFirst = 2;

class CPageReader {
 public:
  CPageReader(const CTiffDirectory& directory, CFrameBuffer* rows, CProgress& progress)
      : directory_(directory),
        stored_(TiffLayout::Parse(directory)),
        rows_(rows),
        progress_(progress) {}

  ErrCode Prepare(const CTiffDirectory* owner) {
    if (stored_.compression == kOldJpeg) {
      if (const std::optional<TiffExtent> whole = Tiff_FindWholeJpeg(directory_)) {
        stored_.tile_width = stored_.width;
        stored_.tile_height = stored_.height;
        stored_.planar = false;
        tiles_ = {*whole};
      }
    }
    layout_ = stored_.Decoded();
    RETURN_IF_FAILED(layout_.Check(directory_.Stream().GetSize()));
    if (rows_ && (rows_->Width() != layout_.width || rows_->Height() != layout_.height ||
                  rows_->BitsPerPixel() != Img_BitsPerPixel(layout_.PixelType()))) {
      return kErrTiffArgument;
    }
    RETURN_IF_FAILED(Codec_TiffCreateDecoder(directory_, stored_, &scheme_));
    RETURN_IF_FAILED(ChoosePredictor());
    RETURN_IF_FAILED(Tiff_SelectConverter(layout_, directory_, owner, &converter_,
                                          differenced_ ? &converter_adds_up_ : nullptr));
    reverse_bits_ = !stored_.IsJpeg() && directory_.GetInt(TiffTag::kFillOrder, 1) == kLowBitsFirst;
    if (tiles_.empty()) BuildStripTable();
    return tiles_.empty() ? FailWithoutData() : kOk;
  }

  ErrCode Read() {
    const uint32_t columns = DivideRoundingUp(layout_.width, layout_.tile_width);
    progress_.Begin(columns * layout_.height, std::max(columns * layout_.height / 1024, 1u));
    const CScopeExit end([&] { progress_.End(); });
    planes_.resize(layout_.Planes());
    // A cut value of any tag, such as the colours or the JPEG tables, leaves the page unlike its
    // file's meaning, however much of it decodes.
    damaged_ = tiles_.size() < TilesPerPlane() * planes_.size() || directory_.RunsPastEnd();
    for (size_t i = 0; i < std::min(TilesPerPlane(), tiles_.size()); ++i) {
      RETURN_IF_FAILED(
          ReadTile(i, i % columns * layout_.tile_width, i / columns * layout_.tile_height));
    }
    return DamageReport{.expected = layout_.height, .got = rows_read_whole_, .bad_code = damaged_}
        .Outcome();
  }

  // For a page of strips read a row at a time, each strip decoded as its first row is asked for.
  // Damaged or missing data is a failure: such a page is decoded whole.
  ErrCode StartRows() {
    planes_.resize(layout_.Planes());
    const bool strips = layout_.tile_width == layout_.width && stored_.compression != kOldJpeg;
    if (!strips || tiles_.size() < TilesPerPlane() * planes_.size() || directory_.RunsPastEnd()) {
      return kErrTiffArgument;
    }
    return kOk;
  }

  ErrCode NextRow(MutableByteSpan row) {
    if (next_row_ >= layout_.height) return kErrTiffArgument;
    if (stored_.compression == kNone) return ReadStoredRow(row);
    if (next_row_ >= strip_top_ + strip_rows_) {
      const size_t index = next_row_ / layout_.tile_height;
      strip_top_ = static_cast<uint32_t>(index * layout_.tile_height);
      strip_rows_ = std::min(layout_.tile_height, layout_.height - strip_top_);
      for (size_t plane = 0; plane < planes_.size(); ++plane) {
        if (DecodePlane(index + plane * TilesPerPlane(), strip_rows_, &planes_[plane]) != kOk ||
            damaged_) {
          return kErrTiffStream;
        }
      }
    }
    converter_({GatherRow(next_row_ - strip_top_), 0, next_row_, layout_.width, row});
    ++next_row_;
    return kOk;
  }

  // A row stored as it stands is read alone, however long its strip.
  ErrCode ReadStoredRow(MutableByteSpan row) {
    const size_t row_bytes = layout_.RowBytes();
    const size_t index = next_row_ / layout_.tile_height;
    const uint64_t start = uint64_t{next_row_ - index * layout_.tile_height} * row_bytes;
    for (size_t plane = 0; plane < planes_.size(); ++plane) {
      const TiffExtent& strip = tiles_[index + plane * TilesPerPlane()];
      if (strip.size < start + row_bytes) return kErrTiffStream;
      planes_[plane] =
          directory_.ReadRange(strip.offset + start, row_bytes, std::move(planes_[plane]));
      if (planes_[plane].size() < row_bytes) return kErrTiffStream;
      if (reverse_bits_) Codec_ReverseBits(planes_[plane]);
    }
    converter_({GatherRow(0), 0, next_row_, layout_.width, row});
    ++next_row_;
    return kOk;
  }

  // Of a damaged page: the rows below the last that any strip or tile reached.
  RowSpan LostRows() const {
    return damaged_ ? RowSpan::Beyond(rows_reached_, layout_.height) : RowSpan{};
  }

 private:
  size_t TilesPerPlane() const {
    return size_t{DivideRoundingUp(layout_.width, layout_.tile_width)} *
           DivideRoundingUp(layout_.height, layout_.tile_height);
  }

  ErrCode ChoosePredictor() {
    const auto predictor =
        directory_.GetInt<TiffPredictor>(TiffTag::kPredictor, TiffPredictor::kNone);
    // Only these schemes know the tag; converted files often carry it along without meaning it.
    const TiffCompression scheme = stored_.compression;
    if (predictor <= TiffPredictor::kNone ||
        (scheme != kLzw && scheme != kDeflate && scheme != kOldDeflate)) {
      return kOk;
    }
    differenced_ = predictor == TiffPredictor::kHorizontal && Tiff_CanUndoDifferences(layout_);
    if (differenced_) return kOk;
    constexpr uint32_t kFloatingPointPredictor = 3;
    const auto number = static_cast<uint32_t>(predictor);
    return Err_FailWith(kErrTiffCompression,
                        number == kFloatingPointPredictor
                            ? std::string("its floating-point predictor (Predictor 3) is not read")
                            : Str_FormatA("its predictor %u (Predictor) is not read for %s", number,
                                          layout_.Describe()));
  }

  // Names the tag that the directory lacks for the page's data to be found.
  ErrCode FailWithoutData() const {
    const bool tiled = directory_.FindEntry(TiffTag::kTileWidth) != nullptr;
    const bool has_offsets =
        directory_.FindEntry(tiled ? TiffTag::kTileOffsets : TiffTag::kStripOffsets) != nullptr;
    const char* tag = has_offsets ? (tiled ? "TileByteCounts" : "StripByteCounts")
                                  : (tiled ? "TileOffsets" : "StripOffsets");
    return Err_FailWith(
        Tiff_Error(Err_Number(kErrFormatCorrupted)),
        Str_FormatA("its directory does not say where the page's data lies (%s)", tag));
  }

  void BuildStripTable() {
    const bool strips = directory_.FindEntry(TiffTag::kStripOffsets);
    const size_t most = TilesPerPlane() * layout_.Planes();
    const auto offsets =
        directory_.GetInts(strips ? TiffTag::kStripOffsets : TiffTag::kTileOffsets, most);
    auto sizes =
        directory_.GetInts(strips ? TiffTag::kStripByteCounts : TiffTag::kTileByteCounts, most);
    if (offsets.size() == 1 && (sizes.empty() || sizes[0] == 0)) sizes = {UINT32_MAX};
    for (size_t i = 0; i < std::min(offsets.size(), sizes.size()); ++i) {
      tiles_.push_back({offsets[i], sizes[i]});
    }
  }

  ErrCode DecodePlane(size_t index, uint32_t rows, Bytes* output) {
    // No scheme expands its data by more, and false byte counts must not make us read the whole
    // file for every strip.
    constexpr uint64_t kWorstExpansion = 16;
    const uint64_t headers = stored_.IsJpeg() ? 1 << 22 : 1 << 10;
    const size_t row_bytes = layout_.RowBytes();
    output->clear();
    if (index >= tiles_.size()) return kOk;
    coded_ = directory_.ReadRange(
        tiles_[index].offset,
        std::min(tiles_[index].size, rows * row_bytes * kWorstExpansion + headers),
        std::move(coded_));
    if (reverse_bits_) Codec_ReverseBits(coded_);
    const ErrCode result = scheme_->Decode(coded_, rows, output);
    damaged_ |= result != kOk || output->size() < rows * row_bytes;
    whole_rows_ = output->size() / row_bytes;
    output->resize(RoundUpTo(output->size(), row_bytes));
    return result;
  }

  ByteSpan GatherRow(size_t y) {
    const size_t row_bytes = layout_.RowBytes();
    const size_t size = layout_.bits / 8;
    interleaved_.resize(layout_.planar ? row_bytes * planes_.size() : 0);
    for (size_t plane = 0; plane < planes_.size(); ++plane) {
      const MutableByteSpan row = MutableByteSpan(planes_[plane]).subspan(y * row_bytes, row_bytes);
      if (differenced_ && !converter_adds_up_) Tiff_UndoDifferences(layout_, row);
      if (!layout_.planar) return row;
      for (size_t i = 0; i < row_bytes; i += size) {
        std::copy_n(&row[i], size, &interleaved_[i * planes_.size() + plane * size]);
      }
    }
    return interleaved_;
  }

  ErrCode ReadTile(size_t index, uint32_t left, uint32_t top) {
    size_t rows = std::min(layout_.tile_height, layout_.height - top);
    size_t whole = rows;
    for (size_t plane = 0; plane < planes_.size(); ++plane) {
      RETURN_IF_FAILED(DecodePlane(index + plane * TilesPerPlane(), rows, &planes_[plane]));
      rows = std::min(rows, planes_[plane].size() / layout_.RowBytes());
      whole = std::min(whole, whole_rows_);
    }
    whole = std::min(whole, rows);
    if (whole > 0) rows_read_whole_ = std::max<uint64_t>(rows_read_whole_, top + whole);
    const uint32_t count = std::min(layout_.tile_width, layout_.width - left);
    const size_t first_byte = size_t{left} * rows_->BitsPerPixel() / 8;
    for (uint32_t y = 0; y < rows; ++y) {
      converter_({GatherRow(y), left, top + y, count, rows_->Row(top + y).subspan(first_byte)});
      rows_reached_ = std::max(rows_reached_, top + y + 1);
      if (!progress_.Step()) return kErrTiffCancelled;
    }
    return kOk;
  }

  const CTiffDirectory& directory_;
  TiffLayout stored_;
  TiffLayout layout_;  // as decoded
  CFrameBuffer* rows_;
  CProgress& progress_;
  std::unique_ptr<CTiffScheme> scheme_;
  CTiffPixelConverter converter_;
  std::vector<TiffExtent> tiles_;  // plane after plane
  std::vector<Bytes> planes_;      // of the current tile
  Bytes coded_;
  Bytes interleaved_;
  bool reverse_bits_ = false;
  bool differenced_ = false;
  bool converter_adds_up_ = false;  // the converter undoes the differencing
  bool damaged_ = false;
  uint32_t rows_reached_ = 0;
  uint64_t rows_read_whole_ = 0;
  size_t whole_rows_ = 0;  // of the last strip or tile decoded
  uint32_t next_row_ = 0;
  uint32_t strip_top_ = 0;
  uint32_t strip_rows_ = 0;
};

class CTiffRows final : public CPageRowSource {
 public:
  CTiffRows(const CTiffDirectory& directory, std::optional<CTiffDirectory> owner)
      : directory_(directory), owner_(std::move(owner)) {}

  ErrCode Start() {
    reader_.emplace(directory_, nullptr, progress_);
    RETURN_IF_FAILED(reader_->Prepare(owner_ ? &*owner_ : nullptr));
    return reader_->StartRows();
  }

  ErrCode NextRow(MutableByteSpan row) override { return reader_->NextRow(row); }
  ErrCode Finish() override { return kOk; }
  bool KeepsIndexesInPalette() const override { return false; }

 private:
  CTiffDirectory directory_;
  std::optional<CTiffDirectory> owner_;
  CProgress progress_;
  std::optional<CPageReader> reader_;
};

}  // namespace

ErrCode Tiff_OpenRows(const CTiffDirectory& directory, const CTiffDirectory* owner,
                      std::unique_ptr<CPageRowSource>* rows) {
  auto source =
      std::make_unique<CTiffRows>(directory, owner ? std::optional(*owner) : std::nullopt);
  RETURN_IF_FAILED(source->Start());
  *rows = std::move(source);
  return kOk;
}

ErrCode Tiff_ReadPixels(const CTiffDirectory& directory, const CTiffDirectory* owner,
                        CodecPageInfo* page, CProgress& progress) {
  CPageReader reader(directory, page->rows, progress);
  RETURN_IF_FAILED(reader.Prepare(owner));
  const ErrCode result = reader.Read();
  page->missing_rows = reader.LostRows();
  return result;
}
