#include "pdf/objects/parser/inline_image.h"

#include <array>

#include "base/checked_math.h"
#include "base/filters/fax_decoder.h"
#include "base/filters/lzw_reader.h"
#include "base/filters/z_stream.h"
#include "pdf/objects/model/dictionary.h"
#include "pdf/objects/streams/filter_record.h"

namespace {

constexpr uint8_t kRunLengthEnd = 128;
constexpr int64_t kMaxBitsPerComponent = 16;
// Flate or LZW data that gives more than this is not followed to its end.
constexpr size_t kMaxInflated = 64 << 20;
constexpr size_t kInflateRoom = 4096;

// JPEG markers.
constexpr uint8_t kMarkerPrefix = 0xFF;
constexpr uint8_t kStartOfImage = 0xD8;
constexpr uint8_t kEndOfImage = 0xD9;
constexpr uint8_t kStartOfScan = 0xDA;
constexpr uint8_t kFirstRestart = 0xD0;
constexpr uint8_t kLastRestart = 0xD7;
constexpr uint8_t kTemporary = 0x01;

// An entry by its full or its abbreviated key.
const CPdfObject& Entry(const CPdfArray& entries, std::string_view key,
                        std::string_view short_key) {
  for (size_t i = 0; i + 1 < entries.size(); i += 2) {
    const auto name = entries[i].AsName();
    if (name == key || name == short_key) return entries[i + 1];
  }
  return Pdf_MissingValue();
}

std::optional<int64_t> ComponentsOfName(std::string_view name) {
  if (name == "G" || name == "DeviceGray" || name == "I" || name == "Indexed" ||
      name == "CalGray" || name == "Separation") {
    return 1;
  }
  if (name == "RGB" || name == "DeviceRGB" || name == "CalRGB" || name == "Lab") return 3;
  if (name == "CMYK" || name == "DeviceCMYK") return 4;
  return std::nullopt;
}

std::optional<int64_t> Components(const CPdfObject& space, const PdfNamedSpaceComponents& named) {
  if (const auto name = space.AsName()) {
    if (const auto known = ComponentsOfName(*name)) return known;
    const auto found = named ? named(*name) : std::nullopt;
    return found && *found > 0 ? std::optional(ClampCast<int64_t>(*found)) : std::nullopt;
  }
  const CPdfArray* array = space.AsArray();
  if (!array) return std::nullopt;
  const std::string_view family = array->Get(0).AsName().value_or("");
  if (family == "DeviceN") {
    const CPdfArray* names = array->Get(1).AsArray();
    return names && !names->empty() ? std::optional<int64_t>(std::ssize(*names)) : std::nullopt;
  }
  return ComponentsOfName(family);
}

std::optional<size_t> SamplesLength(const CPdfArray& entries,
                                    const PdfNamedSpaceComponents& named) {
  const auto width = Entry(entries, "Width", "W").AsInteger();
  const auto height = Entry(entries, "Height", "H").AsInteger();
  const bool is_mask = Entry(entries, "ImageMask", "IM").AsBoolean().value_or(false);
  const auto bits = is_mask ? 1 : Entry(entries, "BitsPerComponent", "BPC").AsInteger();
  const auto components = is_mask ? 1 : Components(Entry(entries, "ColorSpace", "CS"), named);
  if (!width || !height || !bits || !components || *width <= 0 || *height <= 0 || *bits <= 0 ||
      *bits > kMaxBitsPerComponent) {
    return std::nullopt;
  }
  const auto row_bits = CheckedMul<int64_t>(*width, *components, *bits);
  if (!row_bits) return std::nullopt;
  return CheckedMul<size_t>((*row_bits + 7) / 8, *height);
}

std::optional<size_t> RunLengthEnd(std::string_view data) {
  for (size_t i = 0; i < data.size();) {
    const auto length = static_cast<uint8_t>(data[i]);
    if (length == kRunLengthEnd) return i + 1;
    i += length < kRunLengthEnd ? size_t{length} + 2 : 2;
  }
  return std::nullopt;
}

std::optional<size_t> FlateEnd(std::string_view data) {
  CZStream stream;
  if (stream.InflateInit() != ZResult::kOk) return std::nullopt;
  stream.SetInput(AsBytes(data));
  std::array<uint8_t, kInflateRoom> room;
  for (size_t inflated = 0; inflated <= kMaxInflated; inflated += room.size()) {
    stream.SetOutput(room);
    const ZResult result = stream.Inflate();
    if (result == ZResult::kStreamEnd) return data.size() - stream.InputLeft();
    if (result != ZResult::kOk) return std::nullopt;
  }
  return std::nullopt;
}

std::optional<size_t> LzwEnd(std::string_view data, const CPdfDictionary& params) {
  CLzwReader reader(AsBytes(data), params.Get("EarlyChange").AsInteger().value_or(1) != 0);
  std::array<uint8_t, kInflateRoom> room;
  for (size_t decoded = 0; decoded <= kMaxInflated; decoded += room.size()) {
    if (reader.Read(room) < room.size()) return reader.EndOfData();
  }
  return std::nullopt;
}

// Fax data ends at its end-of-block codes, or after its rows where it has none (which needs Rows).
std::optional<size_t> FaxEnd(std::string_view data, const CPdfDictionary& params) {
  const FaxParams fax = Pdf_GetFaxParams(params);
  if (!fax.IsValid() || (!fax.end_of_block && fax.rows == 0)) return std::nullopt;
  CFaxDecoder decoder(fax, AsBytes(data));
  // Every row takes at least a bit; only the codes are followed, no row is painted.
  const size_t most_rows = data.size() * 8 + 1;
  size_t rows = 0;
  while ((fax.rows == 0 || rows < fax.rows) && rows < most_rows && decoder.DecodeRow({})) ++rows;
  return rows < most_rows ? std::optional(decoder.FinishBlock()) : std::nullopt;
}

bool IsRestart(uint8_t marker) { return marker >= kFirstRestart && marker <= kLastRestart; }

// The markers of a JPEG stream up to its end of image: each segment is passed by its length, and
// the coded data of a scan up to the first marker that is neither a stuffed zero nor a restart.
std::optional<size_t> JpegEnd(std::string_view text) {
  const ByteSpan data = AsBytes(text);
  if (data.size() < 2 || data[0] != kMarkerPrefix || data[1] != kStartOfImage) return std::nullopt;
  for (size_t i = 2; i + 1 < data.size();) {
    if (data[i] != kMarkerPrefix) return std::nullopt;
    const uint8_t marker = data[i + 1];
    if (marker == kMarkerPrefix) {
      ++i;
      continue;
    }
    if (marker == kEndOfImage) return i + 2;
    i += 2;
    if (marker == kTemporary || IsRestart(marker)) continue;
    if (i + 1 >= data.size()) return std::nullopt;
    const size_t length = size_t{data[i]} << 8 | data[i + 1];
    if (length < 2) return std::nullopt;
    i += length;
    if (marker != kStartOfScan) continue;
    while (i + 1 < data.size() &&
           (data[i] != kMarkerPrefix || data[i + 1] == 0 || IsRestart(data[i + 1]))) {
      ++i;
    }
  }
  return std::nullopt;
}

std::optional<size_t> EndAfter(std::string_view data, std::string_view marker) {
  const size_t found = data.find(marker);
  return found == std::string_view::npos ? std::nullopt : std::optional(found + marker.size());
}

}  // namespace

std::optional<size_t> Pdf_InlineImageDataLength(const CPdfArray& entries, std::string_view data,
                                                const PdfNamedSpaceComponents& named) {
  const CPdfObject& filters = Entry(entries, "Filter", "F");
  const CPdfArray* chain = filters.AsArray();
  const CPdfObject& first = chain ? chain->Get(0) : filters;
  const CPdfObject& all_params = Entry(entries, "DecodeParms", "DP");
  const CPdfArray* params_chain = all_params.AsArray();
  const CPdfDictionary* first_params =
      (params_chain ? params_chain->Get(0) : all_params).AsDictionary();
  const CPdfDictionary no_params;
  const CPdfDictionary& params = first_params ? *first_params : no_params;
  std::optional<size_t> length;
  if (first.IsNull()) {
    length = SamplesLength(entries, named);
  } else if (const auto name = first.AsName(); name == "AHx" || name == "ASCIIHexDecode") {
    length = EndAfter(data, ">");
  } else if (name == "A85" || name == "ASCII85Decode") {
    length = EndAfter(data, "~>");
  } else if (name == "RL" || name == "RunLengthDecode") {
    length = RunLengthEnd(data);
  } else if (name == "Fl" || name == "FlateDecode") {
    length = FlateEnd(data);
  } else if (name == "DCT" || name == "DCTDecode") {
    length = JpegEnd(data);
  } else if (name == "LZW" || name == "LZWDecode") {
    length = LzwEnd(data, params);
  } else if (name == "CCF" || name == "CCITTFaxDecode") {
    length = FaxEnd(data, params);
  }
  return length && *length <= data.size() ? length : std::nullopt;
}
