#include "imaging/codecs/tga/tga_rows.h"

#include <algorithm>

#include "base/byte_writer.h"
#include "imaging/codecs/support/format_errors.h"

namespace {

// Two-byte pixels hold five bits each of blue, green and red, and then one of alpha.
constexpr uint32_t kHiColorAlpha = 0x8000;
constexpr size_t kHiColorBytes = 2;

uint8_t WidenFiveBits(uint32_t bits) {
  bits &= 0x1F;
  return static_cast<uint8_t>(bits << 3 | bits >> 2);
}

Bytes PackHiColor(ByteSpan row, size_t pixel_bytes) {
  Bytes packed;
  CByteWriter writer(&packed, ByteOrder::kLittle);
  for (; !row.empty(); row = row.subspan(pixel_bytes)) {
    const bool opaque = pixel_bytes < 4 || row[3] >= 0x80;
    writer.U16((opaque ? kHiColorAlpha : 0) | row[2] >> 3 << 10 | row[1] >> 3 << 5 | row[0] >> 3);
  }
  return packed;
}

void AppendPackets(ByteSpan row, size_t pixel_bytes, Bytes* out) {
  const size_t width = row.size() / pixel_bytes;
  const auto equals_next = [&](size_t x) {
    const uint8_t* pixel = &row[x * pixel_bytes];
    return x + 1 < width && std::equal(pixel, pixel + pixel_bytes, pixel + pixel_bytes);
  };
  for (size_t x = 0, count; x < width; x += count) {
    const bool repeats = equals_next(x);
    const size_t most = std::min(kTgaLongestPacket, width - x);
    count = 1;
    while (count < most && (repeats ? equals_next(x + count - 1) : !equals_next(x + count))) {
      ++count;
    }
    out->push_back(static_cast<uint8_t>((repeats ? kTgaRepeatPacket : 0) | (count - 1)));
    AppendBytes(out, row.subspan(x * pixel_bytes, (repeats ? 1 : count) * pixel_bytes));
  }
}

}  // namespace

std::array<uint8_t, 4> Tga_ExpandColor(ByteSpan stored, uint8_t depth) {
  constexpr uint8_t kOpaque = 255;
  if (depth > 16) return {stored[0], stored[1], stored[2], depth == 32 ? stored[3] : kOpaque};
  const uint32_t value = stored[0] | stored[1] << 8;
  return {WidenFiveBits(value), WidenFiveBits(value >> 5), WidenFiveBits(value >> 10),
          depth == 16 && !(value & kHiColorAlpha) ? uint8_t{0} : kOpaque};
}

CTgaRowReader::CTgaRowReader(CStream& stream, const TgaHeader& header)
    : header_(header),
      reader_(stream, header.PixelsOffset()),
      stored_(header.width * header.PixelBytes()) {}

ErrCode CTgaRowReader::ReadRow(MutableByteSpan row) {
  const size_t stored_bytes = header_.PixelBytes();
  const size_t page_bytes = row.size() / header_.width;
  const size_t pixels =
      (header_.run_length ? ReadPackets() : reader_.ReadSome(stored_)) / stored_bytes;
  if (stored_bytes == page_bytes && !header_.right_to_left) {
    std::copy_n(stored_.begin(), pixels * stored_bytes, row.begin());
  } else {
    for (size_t x = 0; x < pixels; ++x) {
      const ByteSpan stored = ByteSpan(stored_).subspan(x * stored_bytes, stored_bytes);
      uint8_t* target = &row[(header_.right_to_left ? header_.width - 1 - x : x) * page_bytes];
      if (stored_bytes == 1) {
        *target = stored[0];
      } else {
        std::copy_n(Tga_ExpandColor(stored, header_.depth).begin(), page_bytes, target);
      }
    }
  }
  return pixels == header_.width ? kOk : reader_.FailureOr(kWarnFormatCorrupted);
}

// Returns the bytes of stored_ that were filled.
size_t CTgaRowReader::ReadPackets() {
  const size_t pixel_bytes = header_.PixelBytes();
  size_t done = 0;
  while (done < stored_.size()) {
    if (packet_left_ == 0) {
      const int packet = reader_.Get();
      if (packet == CStreamReader::kEnd) break;
      repeats_ = packet & kTgaRepeatPacket;
      packet_left_ = (packet % kTgaLongestPacket + 1) * pixel_bytes;
      if (repeats_ && !reader_.Read({repeated_.data(), pixel_bytes})) break;
    }
    const MutableByteSpan part(&stored_[done], std::min(packet_left_, stored_.size() - done));
    if (repeats_) {
      for (size_t i = 0; i < part.size(); i += pixel_bytes) {
        std::copy_n(repeated_.begin(), pixel_bytes, &part[i]);
      }
    } else if (const size_t count = reader_.ReadSome(part); count < part.size()) {
      return done + count;
    }
    done += part.size();
    packet_left_ -= part.size();
  }
  return done;
}

void Tga_AppendRow(const TgaHeader& header, ByteSpan row, Bytes* out) {
  Bytes packed;
  if (header.PixelBytes() == kHiColorBytes) {
    packed = PackHiColor(row, row.size() / header.width);
    row = packed;
  }
  if (header.run_length) {
    AppendPackets(row, header.PixelBytes(), out);
  } else {
    AppendBytes(out, row);
  }
}
