#include "imaging/coders/jpeg/jpeg_markers.h"

#include <algorithm>

#include "base/byte_reader.h"

std::optional<JpegSegment> Codec_JpegFindSegment(ByteSpan data,
                                                 std::span<const JpegMarker> markers) {
  CByteReader reader(data);
  while (!reader.AtEnd()) {
    if (reader.U8() != kJpegMarkerPrefix || reader.Peek() == kJpegMarkerPrefix) continue;
    const auto marker = static_cast<JpegMarker>(reader.U8());
    const bool stands_alone =
        marker < JpegMarker::kBaselineFrame ||
        (marker >= JpegMarker::kFirstRestart && marker <= JpegMarker::kEndOfImage);
    if (stands_alone) continue;
    const size_t size = std::max<size_t>(reader.U16(), 2) - 2;
    const size_t offset = reader.Position();
    if (!reader.Skip(size)) break;
    if (std::ranges::count(markers, marker) != 0) return JpegSegment{marker, offset, size};
    if (marker == JpegMarker::kStartOfScan) break;
  }
  return std::nullopt;
}
