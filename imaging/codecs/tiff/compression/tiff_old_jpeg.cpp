#include "imaging/codecs/tiff/compression/tiff_old_jpeg.h"

#include <numeric>

#include "base/byte_writer.h"
#include "base/error_registry.h"
#include "imaging/coders/jpeg/jpeg_markers.h"

namespace {

using enum JpegMarker;

constexpr uint32_t kMaxComponents = 4;
constexpr uint64_t kMaxHeaderSize = 1 << 20;
constexpr size_t kMarkerSize = 2;
constexpr JpegMarker kFrameMarkers[] = {kBaselineFrame, kExtendedFrame};
constexpr JpegMarker kScanMarker[] = {kStartOfScan};

void WriteMarker(CByteWriter& writer, JpegMarker marker) {
  writer.U8(kJpegMarkerPrefix);
  writer.U8(static_cast<uint8_t>(marker));
}

void WriteSegment(CByteWriter& writer, JpegMarker marker, ByteSpan content) {
  WriteMarker(writer, marker);
  writer.U16(static_cast<uint16_t>(content.size() + 2));
  writer.Append(content);
}

TiffExtent InterchangeExtent(const CTiffDirectory& directory) {
  const uint32_t length = directory.GetInt(TiffTag::kJpegInterchangeFormatLength, 0);
  return {directory.GetInt(TiffTag::kJpegInterchangeFormat, 0), length != 0 ? length : UINT32_MAX};
}

Bytes ReadInterchangeStart(const CTiffDirectory& directory) {
  const TiffExtent extent = InterchangeExtent(directory);
  return directory.ReadRange(extent.offset, std::min(extent.size, kMaxHeaderSize));
}

ErrCode WriteTables(const CTiffDirectory& directory, TiffTag tag, uint32_t count,
                    CByteWriter& writer) {
  constexpr size_t kQuantisationSize = 64;
  constexpr size_t kCodeLengths = 16;
  constexpr uint8_t kAcClass = 0x10;
  const std::vector<uint32_t> offsets = directory.GetInts(tag, count);
  if (offsets.size() < count) return kErrTiffStructure;
  const bool is_huffman = tag != TiffTag::kJpegQTables;
  for (uint8_t i = 0; i < count; ++i) {
    size_t size = kQuantisationSize;
    if (is_huffman) {
      const Bytes codes = directory.ReadRange(offsets[i], kCodeLengths);
      size = std::accumulate(codes.begin(), codes.end(), kCodeLengths);
    }
    Bytes table = directory.ReadRange(offsets[i], size);
    if (table.size() < size) return kErrTiffStructure;
    table.insert(table.begin(), tag == TiffTag::kJpegAcTables ? kAcClass + i : i);
    WriteSegment(writer, is_huffman ? kHuffmanTable : kQuantisationTable, table);
  }
  return kOk;
}

// The size is set for each strip.
void WriteFrameHeader(const TiffLayout& layout, CByteWriter& writer) {
  constexpr uint8_t kFullSampling = 0x11;
  const auto count = static_cast<uint8_t>(layout.SamplesInTile());
  const auto sampling = static_cast<uint8_t>(layout.subsampling_x << 4 | layout.subsampling_y);
  Bytes frame = {8, 0, 0, 0, 0, count};
  for (uint8_t i = 0; i < count; ++i) {
    frame.insert(frame.end(), {static_cast<uint8_t>(i + 1), i == 0 ? sampling : kFullSampling, i});
  }
  WriteSegment(writer, kBaselineFrame, frame);
}

void WriteScanHeader(uint8_t count, CByteWriter& writer) {
  constexpr uint8_t kLastCoefficient = 63;
  Bytes scan = {count};
  for (uint8_t i = 0; i < count; ++i) {
    scan.insert(scan.end(), {static_cast<uint8_t>(i + 1), static_cast<uint8_t>(i << 4 | i)});
  }
  scan.insert(scan.end(), {0, kLastCoefficient, 0});
  WriteSegment(writer, kStartOfScan, scan);
}

}  // namespace

bool Tiff_StartsJpeg(ByteSpan data) { return AsText(data).starts_with("\xFF\xD8"); }

std::optional<TiffExtent> Tiff_FindWholeJpeg(const CTiffDirectory& directory) {
  const TiffExtent extent = InterchangeExtent(directory);
  if (extent.offset == 0 || directory.FindEntry(TiffTag::kJpegSeparateStrips)) return std::nullopt;
  const Bytes start = ReadInterchangeStart(directory);
  const std::optional<JpegSegment> scan = Codec_JpegFindSegment(start, kScanMarker);
  if (!scan || scan->offset + scan->size + kMarkerSize >= extent.size) return std::nullopt;
  return extent;
}

ErrCode Tiff_BuildOldJpegHeader(const CTiffDirectory& directory, const TiffLayout& layout,
                                Bytes* header) {
  const uint32_t count = layout.SamplesInTile();
  if (count > kMaxComponents || layout.planar) {
    return Err_FailWith(kErrTiffColorSpace, "old-style JPEG, " + layout.Describe());
  }
  CByteWriter writer(header);
  if (InterchangeExtent(directory).offset != 0) {
    const Bytes start = ReadInterchangeStart(directory);
    const std::optional<JpegSegment> scan = Codec_JpegFindSegment(start, kScanMarker);
    if (!Tiff_StartsJpeg(start)) WriteMarker(writer, kStartOfImage);
    writer.Append(ByteSpan(start).first(scan ? scan->offset + scan->size : start.size()));
    return kOk;
  }
  WriteMarker(writer, kStartOfImage);
  for (const TiffTag tag :
       {TiffTag::kJpegAcTables, TiffTag::kJpegDcTables, TiffTag::kJpegQTables}) {
    RETURN_IF_FAILED(WriteTables(directory, tag, count, writer));
  }
  if (const uint32_t interval = directory.GetInt(TiffTag::kJpegRestartInterval, 0)) {
    WriteSegment(writer, kRestartInterval,
                 Bytes{static_cast<uint8_t>(interval >> 8), static_cast<uint8_t>(interval)});
  }
  WriteFrameHeader(layout, writer);
  WriteScanHeader(static_cast<uint8_t>(count), writer);
  return kOk;
}

Bytes Tiff_CompleteJpeg(ByteSpan header, ByteSpan strip, uint32_t width, uint32_t height) {
  Bytes stream = ToBytes(header);
  CByteWriter writer(&stream);
  if (header.empty()) {
    // The library passes over stray bytes where the marker should be, but not a second marker.
    if (strip.size() > kMarkerSize && Tiff_StartsJpeg(strip.subspan(kMarkerSize))) {
      return ToBytes(strip.subspan(kMarkerSize));
    }
    WriteMarker(writer, kStartOfImage);
  } else if (const auto frame = Codec_JpegFindSegment(header, kFrameMarkers);
             frame && frame->size >= 5) {
    writer.Patch(frame->offset + 1, height, 2);
    writer.Patch(frame->offset + 3, width, 2);
  }
  writer.Append(strip);
  return stream;
}
