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

namespace {

// The Orientation entry of the first directory of Exif's TIFF structure.
uint32_t ReadExifOrientation(ByteSpan exif) {
  constexpr std::string_view kExifStart("Exif\0\0", 6);
  constexpr uint16_t kOrientationTag = 0x0112;
  constexpr uint16_t kShortType = 3;
  constexpr size_t kEntrySize = 12;
  if (!AsText(exif).starts_with(kExifStart)) return 1;
  const ByteSpan tiff = exif.subspan(kExifStart.size());
  const std::string_view order = AsText(tiff.first(std::min<size_t>(tiff.size(), 2)));
  if (order != "II" && order != "MM") return 1;
  CByteReader reader(tiff, order == "II" ? ByteOrder::kLittle : ByteOrder::kBig);
  reader.Skip(4);
  reader.Seek(reader.U32());
  for (uint16_t count = reader.U16(); count > 0 && reader.Ok(); --count) {
    CByteReader entry(reader.Take(kEntrySize), reader.Order());
    if (entry.U16() != kOrientationTag) continue;
    const uint16_t type = entry.U16();
    entry.Skip(4);
    const uint16_t value = entry.U16();
    return entry.Ok() && type == kShortType && value >= 1 && value <= 8 ? value : 1;
  }
  return 1;
}

}  // namespace

uint32_t Codec_JpegExifOrientation(ByteSpan data) {
  constexpr JpegMarker kWanted[] = {JpegMarker::kApplication1};
  // Other data, such as XMP, may come in an APP1 segment before Exif's.
  for (size_t start = 0; start < data.size();) {
    const std::optional<JpegSegment> segment = Codec_JpegFindSegment(data.subspan(start), kWanted);
    if (!segment) break;
    const ByteSpan content = data.subspan(start + segment->offset, segment->size);
    if (AsText(content).starts_with(std::string_view("Exif\0\0", 6))) {
      return ReadExifOrientation(content);
    }
    start += segment->offset + segment->size;
  }
  return 1;
}
