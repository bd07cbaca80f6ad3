#include "pdf/writer/output/stream_encoding.h"

#include "base/filters/ascii.h"
#include "base/filters/ccitt.h"
#include "base/filters/flate.h"
#include "base/filters/lzw.h"
#include "base/filters/run_length.h"
#include "base/filters/z_stream.h"
#include "base/text/format.h"
#include "imaging/coders/filters/dct_filter.h"
#include "imaging/coders/filters/jbig2_filter.h"
#include "imaging/coders/filters/jpx_filter.h"
#include "imaging/coders/jpeg/jpeg_codec.h"
#include "pdf/writer/pdfw_errors.h"

namespace {

FaxParams FaxParamsOf(const FilterEntry& entry) {
  return {.k = entry.kind == FilterKind::kCcittG4 ? -1 : 0,
          .columns = entry.width,
          .rows = entry.height};
}

ErrCode Encode(const FilterEntry& entry, ByteSpan input, Bytes* output) {
  switch (entry.kind) {
    case FilterKind::kAscii85:
      return Flt_Ascii85Encode(input, output);
    case FilterKind::kRunLength:
      return Flt_RunLengthEncode(input, output);
    case FilterKind::kFlate:
      return Flt_FlateEncode(input, output);
    case FilterKind::kDct:
      return Flt_DctEncode(input, output, entry.width, entry.height, entry.components == 1,
                           entry.quality);
    case FilterKind::kCcittG3:
    case FilterKind::kCcittG4:
      return Flt_CcittEncode(input, output, FaxParamsOf(entry));
    case FilterKind::kJpx:
      return Flt_JpxEncode(input, output, entry.width, entry.height, entry.components,
                           entry.quality);
    case FilterKind::kLzw:
      return Flt_LzwEncode(input, output);
    case FilterKind::kJbig2:
      return Flt_Jbig2Encode(input, output, entry.width, entry.height,
                             static_cast<Jbig2Method>(entry.jbig2_method));
  }
  return kErrWrtInternal;
}

ErrCode Decode(const FilterEntry& entry, ByteSpan input, Bytes* output) {
  switch (entry.kind) {
    case FilterKind::kAscii85:
      return Flt_Ascii85Decode(input, output);
    case FilterKind::kRunLength:
      return Flt_RunLengthDecode(input, output);
    case FilterKind::kFlate:
      return Flt_FlateDecode(input, output);
    case FilterKind::kCcittG3:
    case FilterKind::kCcittG4:
      return Flt_CcittDecode(input, output, FaxParamsOf(entry));
    case FilterKind::kLzw:
      return Flt_LzwDecode(input, output);
    default:
      return kErrWrtInternal;
  }
}

ErrCode RunChain(ByteSpan input, Bytes* output, const FilterList& filters, decltype(Encode) step) {
  Bytes result = filters.empty() ? ToBytes(input) : Bytes();
  for (const FilterEntry& entry : filters) {
    Bytes next;
    RETURN_IF_FAILED(step(entry, input, &next));
    result = std::move(next);
    input = result;
  }
  result.shrink_to_fit();
  *output = std::move(result);
  return kOk;
}

// As Flt_FlateEncode codes the rows joined, fed to zlib a row at a time.
ErrCode DeflateRows(size_t row_size, uint32_t count,
                    const std::function<ErrCode(MutableByteSpan row)>& next_row, Bytes* output) {
  const size_t size = row_size * count;
  const int memory_level = std::clamp(static_cast<int>(std::bit_width(size)) - 5, 4, 9);
  CZStream stream;
  const ZResult started =
      stream.DeflateInit(kFlateBestLevel, CZStream::kMaxWindowBits, memory_level);
  if (started == ZResult::kMemoryError) return kErrFltOutOfMemory;
  if (started != ZResult::kOk) return kErrFltCompression;
  // Room for data that does not shrink, so that the output is never moved as it grows; pages
  // that are not written to take no memory.
  output->reserve(size + size / 1000 + 1024);
  Bytes row(row_size);
  for (uint32_t y = 0; y < count; ++y) {
    RETURN_IF_FAILED(next_row(row));
    if (!stream.DeflateTo(row, ZFlush::kNone, output)) return kErrFltCompression;
  }
  return stream.DeflateTo({}, ZFlush::kFinish, output) ? kOk : kErrFltCompression;
}

// As Flt_FlateEncode codes the whole of the stream, fed to zlib a piece at a time.
ErrCode DeflatePieces(CStream& input, Bytes* output) {
  constexpr int64_t kPiece = 1 << 20;
  const int64_t size = input.GetSize();
  const int memory_level =
      std::clamp(static_cast<int>(std::bit_width(static_cast<uint64_t>(size))) - 5, 4, 9);
  CZStream stream;
  const ZResult started =
      stream.DeflateInit(kFlateBestLevel, CZStream::kMaxWindowBits, memory_level);
  if (started == ZResult::kMemoryError) return kErrFltOutOfMemory;
  if (started != ZResult::kOk) return kErrFltCompression;
  // Room for data that does not shrink, as JPEG data does not, so that the output is never moved
  // as it grows; pages that are not written to take no memory.
  output->reserve(static_cast<size_t>(size + size / 1000 + 1024));
  Bytes piece;
  for (int64_t offset = 0; offset < size; offset += kPiece) {
    piece.resize(static_cast<size_t>(std::min(kPiece, size - offset)));
    RETURN_IF_FAILED(input.ReadAt(piece, offset).Code());
    if (!stream.DeflateTo(piece, ZFlush::kNone, output)) return kErrFltCompression;
  }
  if (!stream.DeflateTo({}, ZFlush::kFinish, output)) return kErrFltCompression;
  // A copy of data that fills most of its room would hold it twice for a moment.
  if (output->size() < output->capacity() / 2) output->shrink_to_fit();
  return kOk;
}

// JPEG data compressed again with Flate as the coder gives it, so that it is never held whole.
// Flate codes the data as Flt_FlateEncode would, whose tables are the largest from 8 KB of input
// on: up to that the data waits, and data that never reaches it is coded once it is whole.
class CDeflatedJpeg {
 public:
  static constexpr size_t kLargestTablesFrom = 8192;

  // Takes what the coder has given since the last call.
  bool Take(Bytes* jpeg, bool last) {
    if (!started_) {
      if (jpeg->size() < kLargestTablesFrom) return true;
      if (stream_.DeflateInit(kFlateBestLevel, CZStream::kMaxWindowBits, 9) != ZResult::kOk)
        return false;
      started_ = true;
    }
    const bool done = stream_.DeflateTo(*jpeg, last ? ZFlush::kFinish : ZFlush::kNone, &output_);
    jpeg->clear();
    return done;
  }
  bool Started() const { return started_; }
  Bytes& Output() { return output_; }

 private:
  CZStream stream_;
  bool started_ = false;
  Bytes output_;
};

ErrCode DeflateJpeg(const FilterEntry& entry, uint32_t count,
                    const std::function<ErrCode(MutableByteSpan row)>& next_row, Bytes* output) {
  Bytes jpeg;
  CDeflatedJpeg deflated;
  const auto source = [&](MutableByteSpan row) -> ErrCode {
    if (!deflated.Take(&jpeg, false)) return kErrFltCompression;
    return next_row(row);
  };
  RETURN_IF_FAILED(CJpegCodec::Encode({.width = entry.width,
                                       .height = count,
                                       .color = entry.components != 1,
                                       .quality = entry.quality},
                                      source, &jpeg));
  if (!deflated.Started() && jpeg.size() < CDeflatedJpeg::kLargestTablesFrom)
    return Flt_FlateEncode(jpeg, output);
  if (!deflated.Take(&jpeg, true)) return kErrFltCompression;
  *output = std::move(deflated.Output());
  return kOk;
}

ErrCode EncodeFirst(const FilterEntry& entry, size_t row_size, uint32_t count,
                    const std::function<ErrCode(MutableByteSpan row)>& next_row, Bytes* output) {
  if (entry.kind == FilterKind::kFlate) return DeflateRows(row_size, count, next_row, output);
  if (entry.kind == FilterKind::kDct) {
    return CJpegCodec::Encode({.width = entry.width,
                               .height = entry.height,
                               .color = entry.components != 1,
                               .quality = entry.quality},
                              next_row, output);
  }
  Bytes rows(row_size * count);
  for (uint32_t y = 0; y < count; ++y) {
    RETURN_IF_FAILED(next_row(MutableByteSpan(rows).subspan(y * row_size, row_size)));
  }
  return Encode(entry, rows, output);
}

std::string_view FilterName(FilterKind kind) {
  constexpr std::string_view kNames[] = {"/ASCII85Decode", "/RunLengthDecode", "/FlateDecode",
                                         "/DCTDecode",     "/CCITTFaxDecode",  "/CCITTFaxDecode",
                                         "/JPXDecode",     "/LZWDecode",       "/JBIG2Decode"};
  return kNames[static_cast<size_t>(kind) - 1];
}

std::string FilterParameters(const FilterEntry& entry, int jbig2_globals_number) {
  if (entry.kind == FilterKind::kJbig2) {
    return Str_FormatA("<</JBIG2Globals %d 0 R>>", jbig2_globals_number);
  }
  if (entry.kind != FilterKind::kCcittG3 && entry.kind != FilterKind::kCcittG4) return {};
  return Str_FormatA("<</K %d /Columns %d>>", FaxParamsOf(entry).k, entry.width);
}

}  // namespace

FilterList Flt_FlateList(bool ascii) {
  FilterList filters{{FilterKind::kFlate}};
  if (ascii) filters.push_back({FilterKind::kAscii85});
  return filters;
}

ErrCode Flt_EncodeStream(ByteSpan input, Bytes* output, const FilterList& filters) {
  return RunChain(input, output, filters, Encode);
}

ErrCode Flt_EncodeStream(CStream& input, Bytes* output, const FilterList& filters) {
  if (filters.empty() || filters[0].kind != FilterKind::kFlate) {
    Bytes whole;
    RETURN_IF_FAILED(Strm_ReadAll(input, &whole));
    return Flt_EncodeStream(whole, output, filters);
  }
  Bytes first;
  RETURN_IF_FAILED(DeflatePieces(input, &first));
  if (filters.size() == 1) {
    *output = std::move(first);
    return kOk;
  }
  return Flt_EncodeStream(first, output, FilterList(filters.begin() + 1, filters.end()));
}

ErrCode Flt_EncodeRows(size_t row_size, uint32_t count,
                       const std::function<ErrCode(MutableByteSpan row)>& next_row, Bytes* output,
                       const FilterList& filters) {
  if (filters.empty()) {
    output->assign(row_size * count, 0);
    for (uint32_t y = 0; y < count; ++y) {
      RETURN_IF_FAILED(next_row(MutableByteSpan(*output).subspan(y * row_size, row_size)));
    }
    return kOk;
  }
  Bytes first;
  if (filters.size() >= 2 && filters[0].kind == FilterKind::kDct &&
      filters[1].kind == FilterKind::kFlate) {
    RETURN_IF_FAILED(DeflateJpeg(filters[0], count, next_row, &first));
    if (filters.size() == 2) {
      *output = std::move(first);
      return kOk;
    }
    return Flt_EncodeStream(first, output, FilterList(filters.begin() + 2, filters.end()));
  }
  RETURN_IF_FAILED(EncodeFirst(filters[0], row_size, count, next_row, &first));
  if (filters.size() == 1) {
    // A copy of data that fills most of its room would hold it twice for a moment.
    if (first.size() < first.capacity() / 2) first.shrink_to_fit();
    *output = std::move(first);
    return kOk;
  }
  return Flt_EncodeStream(first, output, FilterList(filters.begin() + 1, filters.end()));
}

ErrCode Flt_DecodeStream(ByteSpan input, Bytes* output, const FilterList& filters) {
  return RunChain(input, output, {filters.rbegin(), filters.rend()}, Decode);
}

std::string Flt_WriteFilterEntry(const FilterList& filters, int jbig2_globals_number) {
  if (filters.empty()) return {};
  std::string names;
  std::string parameters;
  bool has_parameters = false;
  for (auto entry = filters.rbegin(); entry != filters.rend(); ++entry) {
    const std::string_view separator = names.empty() ? "" : " ";
    const std::string own = FilterParameters(*entry, jbig2_globals_number);
    (names += separator) += FilterName(entry->kind);
    (parameters += separator) += own.empty() ? "null" : own;
    has_parameters |= !own.empty();
  }
  return "/Filter [" + names + "]\n" +
         (has_parameters ? "/DecodeParms [" + parameters + "]\n" : "");
}
