#include "imaging/codecs/tiff/compression/tiff_row_schemes.h"

#include <algorithm>

#include "imaging/codecs/support/row_loops.h"

namespace {

// A scheme that codes each row on its own.
class CRowScheme : public CTiffScheme {
 public:
  explicit CRowScheme(const TiffLayout& layout) : layout_(layout) {}

  ErrCode Decode(ByteSpan input, uint32_t rows, Bytes* output) final {
    CByteReader reader(input);
    for (; rows > 0 && !reader.AtEnd(); --rows) {
      output->resize(output->size() + layout_.RowBytes());
      DecodeRow(reader, MutableByteSpan(*output).last(layout_.RowBytes()));
    }
    return reader.Ok() ? kOk : kWarnTiffStream;
  }

 protected:
  // The row starts as zeros.
  virtual void DecodeRow(CByteReader& reader, MutableByteSpan row) const = 0;

  TiffLayout layout_;
};

class CTiffThunderScanScheme final : public CRowScheme {
 public:
  using CRowScheme::CRowScheme;

 private:
  enum class Code { kRun = 0, kThreeDeltas = 1, kTwoDeltas = 2, kRaw = 3 };

  void DecodeRow(CByteReader& reader, MutableByteSpan row) const override {
    uint32_t x = 0, last = 0;
    const auto put = [&](uint32_t value) {
      last = value & 15;
      if (x < layout_.tile_width) Codec_PutPacked(row, x++, 4, last);
    };
    // A delta is a signed field whose lowest value means "no pixel".
    const auto put_deltas = [&](uint32_t fields, int bits) {
      const uint32_t sign = 1u << (bits - 1);
      for (int shift = 6 - bits; shift >= 0; shift -= bits) {
        const uint32_t field = fields >> shift & (2 * sign - 1);
        if (field != sign) put(last + (field ^ sign) - sign);
      }
    };
    while (x < layout_.tile_width && reader.Ok()) {
      const uint8_t byte = reader.U8();
      const auto code = static_cast<Code>(byte >> 6);
      if (code == Code::kRun) {
        for (int i = 0; i < byte; ++i) put(last);
      } else if (code == Code::kRaw) {
        put(byte);
      } else {
        put_deltas(byte, code == Code::kThreeDeltas ? 2 : 3);
      }
    }
  }
};

class CTiffLogLuvScheme final : public CRowScheme {
 public:
  using CRowScheme::CRowScheme;

 private:
  void DecodeRow(CByteReader& reader, MutableByteSpan row) const override {
    constexpr int kFirstRun = 128;
    const size_t step = layout_.bits / 8;
    for (size_t plane = 0; plane < step; ++plane) {
      for (size_t i = plane; i < row.size() && reader.Ok();) {
        const int header = reader.U8();
        const bool is_run = header >= kFirstRun;
        const uint8_t repeated = is_run ? reader.U8() : 0;
        for (int n = is_run ? header - kFirstRun + 2 : header; n > 0 && i < row.size(); --n) {
          row[i] = is_run ? repeated : reader.U8();
          i += step;
        }
      }
    }
  }
};

}  // namespace

std::unique_ptr<CTiffScheme> Tiff_CreateThunderScanScheme(const TiffLayout& layout) {
  if (layout.bits != 4 || layout.samples != 1) return nullptr;
  return std::make_unique<CTiffThunderScanScheme>(layout);
}

std::unique_ptr<CTiffScheme> Tiff_CreateLogLuvScheme(const TiffLayout& decoded) {
  return std::make_unique<CTiffLogLuvScheme>(decoded);
}
