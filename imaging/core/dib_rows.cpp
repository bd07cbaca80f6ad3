#include "imaging/core/dib_rows.h"

#include <algorithm>
#include <bit>

#include "base/byte_reader.h"
#include "base/filters/damage.h"
#include "imaging/core/pixels/raster.h"

namespace {

enum RleEscape : uint8_t { kEndOfLine = 0, kEndOfBitmap = 1, kMove = 2 };

// One channel of a pixel with bit fields.
class CBitField {
 public:
  CBitField(uint32_t mask, uint8_t without_bits) : mask_(mask) {
    levels_[0] = without_bits;
    if (mask == 0) return;
    const int top = 32 - std::countl_zero(mask);
    const int bits = std::min(top - std::countr_zero(mask), 8);
    shift_ = top - bits;
    for (int i = 0; i < 1 << bits; ++i)
      levels_[i] = static_cast<uint8_t>(i * 255 / ((1 << bits) - 1));
  }

  uint8_t Level(uint32_t pixel) const { return levels_[(pixel & mask_) >> shift_]; }

 private:
  uint32_t mask_;
  int shift_ = 0;
  std::array<uint8_t, 256> levels_{};
};

DibMasks MasksOf(const DibLayout& layout) {
  if (layout.compression == DibCompression::kBitFields && layout.masks != DibMasks()) {
    return layout.masks;
  }
  return layout.bits_per_pixel == 16 ? kDibMasks555 : kDibMasksRgb;
}

bool IsSupported(const DibLayout& layout, uint32_t target_bits) {
  const uint32_t bits = layout.bits_per_pixel;
  const bool indexed = bits <= 8;
  const bool fits = target_bits == 32 ? !indexed || layout.palette
                                      : target_bits == (bits == 1 ? 1u
                                                        : indexed ? 8u
                                                                  : 24u);
  switch (layout.compression) {
    case DibCompression::kNone:
      return fits && (bits == 24 || (bits <= 32 && std::has_single_bit(bits)));
    case DibCompression::kRle8:
      return fits && bits == 8;
    case DibCompression::kRle4:
      return fits && bits == 4;
    case DibCompression::kBitFields:
      return fits && (bits == 16 || bits == 32);
  }
  return false;
}

// Turns stored pixels into those of a row of `target_bits` a pixel.
class CDibRowConverter {
 public:
  CDibRowConverter(const DibLayout& layout, uint32_t width, uint32_t target_bits)
      : layout_(layout),
        width_(width),
        target_bits_(target_bits),
        red_(MasksOf(layout).red, 0),
        green_(MasksOf(layout).green, 0),
        blue_(MasksOf(layout).blue, 0),
        alpha_(MasksOf(layout).alpha, 255) {}

  uint8_t Index(ByteSpan packed, size_t x) const {
    const uint32_t bits = layout_.bits_per_pixel;
    return static_cast<uint8_t>(packed[x * bits / 8] >> (8 - bits - x * bits % 8) &
                                ((1u << bits) - 1));
  }

  void PutIndex(MutableByteSpan row, size_t x, uint8_t index) const {
    if (target_bits_ == 8) {
      row[x] = index;
    } else {
      PutColor(row, x, Bgra::Opaque((*layout_.palette)[index]));
    }
  }

  void ConvertRow(ByteSpan stored, MutableByteSpan row) const {
    const uint32_t bits = layout_.bits_per_pixel;
    const size_t width = std::min<size_t>(width_, stored.size() * 8 / bits);
    if (bits == target_bits_ && (bits != 32 || MasksOf(layout_) == kDibMasksRgba)) {
      std::ranges::copy(stored, row.begin());
    } else if (bits <= 8) {
      for (size_t x = 0; x < width; ++x) PutIndex(row, x, Index(stored, x));
    } else {
      CByteReader pixels(stored, ByteOrder::kLittle);
      for (size_t x = 0; x < width; ++x) {
        const auto v = static_cast<uint32_t>(pixels.Unsigned(bits / 8));
        PutColor(row, x, {blue_.Level(v), green_.Level(v), red_.Level(v), alpha_.Level(v)});
      }
    }
  }

 private:
  void PutColor(MutableByteSpan row, size_t x, Bgra color) const {
    uint8_t* out = &row[x * (target_bits_ / 8)];
    out[0] = color.blue;
    out[1] = color.green;
    out[2] = color.red;
    if (target_bits_ == 32) out[3] = color.alpha;
  }

  const DibLayout& layout_;
  uint32_t width_;
  uint32_t target_bits_;
  CBitField red_;
  CBitField green_;
  CBitField blue_;
  CBitField alpha_;
};

class CDibReader {
 public:
  CDibReader(const DibLayout& layout, CFrameBuffer* rows, CProgress& progress)
      : layout_(layout),
        rows_(*rows),
        progress_(progress),
        converter_(layout, rows->Width(), rows->BitsPerPixel()) {}

  ErrCode ReadPlain(CStream& stream) {
    const uint32_t bits = layout_.bits_per_pixel;
    const size_t row_bytes = (size_t{rows_.Width()} * bits + 7) / 8;
    Bytes stored(layout_.stride ? layout_.stride : Codec_DibStride(rows_.Width(), bits));
    if (stored.size() < row_bytes) return kErrImgArgument;
    for (uint32_t line = 0; line < rows_.Height(); ++line) {
      const StreamResult read = stream.ReadSome(stored);
      RETURN_IF_FAILED(read);
      const size_t count = std::min(static_cast<size_t>(read.Value()), row_bytes);
      converter_.ConvertRow(ByteSpan(stored).first(count), Row(line));
      if (count < row_bytes) {
        missing = RowSpan::Beyond(count == 0 ? line : line + 1, rows_.Height(), !layout_.top_down);
        return Reached(line);
      }
      if (!progress_.Step()) return kErrImgCancelled;
    }
    return kOk;
  }

  ErrCode ReadRunLength(CByteReader data) {
    const uint32_t bits = layout_.bits_per_pixel;
    while (line_ < rows_.Height()) {
      const uint8_t count = data.U8();
      const uint8_t code = data.U8();
      if (!data.Ok()) break;
      if (count > 0) {
        for (uint32_t i = 0; i < count; ++i) PutNext(converter_.Index({&code, 1}, i % (8 / bits)));
      } else if (code == kEndOfBitmap) {
        line_ = rows_.Height();
      } else if (code == kEndOfLine || code == kMove) {
        x_ = code == kMove ? x_ + data.U8() : 0;
        const uint32_t lines = code == kMove ? data.U8() : 1;
        line_ += lines;
        if (!progress_.Step(lines)) return kErrImgCancelled;
      } else {
        const ByteSpan literal = data.Take((code * bits + 15) / 16 * 2);
        for (uint32_t i = 0; i < code && data.Ok(); ++i) PutNext(converter_.Index(literal, i));
      }
    }
    const bool last_line_full = line_ + 1 == rows_.Height() && x_ >= rows_.Width();
    if (line_ >= rows_.Height() || last_line_full) return Reached(rows_.Height());
    // The lines from here on, in the order of the file, were not there.
    missing = RowSpan::Beyond(x_ == 0 ? line_ : line_ + 1, rows_.Height(), !layout_.top_down);
    return Reached(line_);
  }

  // Of the lines read whole.
  ErrCode Reached(uint32_t lines) const {
    return DamageReport{.expected = rows_.Height(), .got = lines, .bad_code = overrun_}.Outcome();
  }

  RowSpan missing;

 private:
  MutableByteSpan Row(uint32_t line) {
    return rows_.Row(layout_.top_down ? line : rows_.Height() - 1 - line);
  }

  void PutNext(uint8_t index) {
    if (x_ < rows_.Width()) converter_.PutIndex(Row(line_), x_, index);
    // Some writers code the padding of a row too.
    overrun_ |= x_++ >= RoundUpTo(rows_.Width(), 32 / layout_.bits_per_pixel);
  }

  const DibLayout& layout_;
  CFrameBuffer& rows_;
  CProgress& progress_;
  CDibRowConverter converter_;
  uint32_t line_ = 0;
  size_t x_ = 0;
  bool overrun_ = false;
};

// Plain rows read from their place in the stream, in the order of the page.
class CDibRows final : public CPageRowSource {
 public:
  CDibRows(const DibLayout& layout, CStream& stream, int64_t offset, uint32_t width,
           uint32_t height, uint32_t target_bits)
      : layout_(layout),
        palette_(layout.palette ? *layout.palette : Palette{}),
        stream_(stream),
        offset_(offset),
        height_(height),
        stride_(layout.stride ? layout.stride : Codec_DibStride(width, layout.bits_per_pixel)),
        stored_((size_t{width} * layout.bits_per_pixel + 7) / 8),
        converter_(layout_, width, target_bits) {
    layout_.palette = &palette_;
  }

  // A row that the file does not hold whole fails: the page decoded whole shows the damage.
  ErrCode NextRow(MutableByteSpan row) override {
    if (next_ >= height_ || stored_.size() > stride_) return kErrImgArgument;
    const uint64_t line = layout_.top_down ? next_ : height_ - 1 - next_;
    RETURN_IF_FAILED(stream_.ReadAt(stored_, offset_ + static_cast<int64_t>(line * stride_)));
    converter_.ConvertRow(stored_, row);
    ++next_;
    return kOk;
  }
  ErrCode Finish() override { return kOk; }
  bool KeepsIndexesInPalette() const override { return false; }

 private:
  DibLayout layout_;
  Palette palette_;
  CStream& stream_;
  int64_t offset_;
  uint32_t height_;
  uint64_t stride_;
  Bytes stored_;
  CDibRowConverter converter_;
  uint32_t next_ = 0;
};

}  // namespace

ErrCode Codec_OpenDibRows(const DibLayout& layout, CStream& stream, int64_t offset, uint32_t width,
                          uint32_t height, uint32_t target_bits,
                          std::unique_ptr<CPageRowSource>* rows) {
  if (layout.compression == DibCompression::kRle8 || layout.compression == DibCompression::kRle4 ||
      !IsSupported(layout, target_bits)) {
    return Img_Error(ErrCommon::kUnsupportedCompression);
  }
  *rows = std::make_unique<CDibRows>(layout, stream, offset, width, height, target_bits);
  return kOk;
}

ErrCode Codec_TransferRows(const DibLayout& layout, CStream& stream, CFrameBuffer* rows,
                           CProgress& progress, RowSpan* missing) {
  if (!IsSupported(layout, rows->BitsPerPixel())) {
    return Img_Error(ErrCommon::kUnsupportedCompression);
  }
  CDibReader reader(layout, rows, progress);
  ErrCode result = kOk;
  if (layout.compression != DibCompression::kRle8 && layout.compression != DibCompression::kRle4) {
    result = reader.ReadPlain(stream);
  } else {
    Bytes coded;
    RETURN_IF_FAILED(Strm_ReadRange(stream, stream.GetPosition(), stream.GetRemaining(), &coded));
    result = reader.ReadRunLength(CByteReader(coded));
  }
  if (missing) *missing = reader.missing;
  return result;
}

Palette Codec_GrayPalette(uint32_t bits) {
  Palette palette{};
  const uint32_t last = (1u << std::clamp(bits, 1u, 8u)) - 1;
  for (uint32_t i = 0; i <= last; ++i) {
    palette[i] = PaletteEntry::Gray(static_cast<uint8_t>(i * 255 / last));
  }
  return palette;
}
