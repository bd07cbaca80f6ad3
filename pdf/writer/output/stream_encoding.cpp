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

// Coded data goes on once this much of it has gathered.
constexpr size_t kPieceSize = 256 * 1024;

ErrCode PassOn(Bytes* coded, const PdfDataSink& output, bool last) {
  if (!last && coded->size() < kPieceSize) return kOk;
  RETURN_IF_FAILED(output(*coded));
  coded->clear();
  return kOk;
}

// As Flt_FlateEncode starts its stream for `size` bytes: the memory level follows the size.
ErrCode StartDeflate(uint64_t size, CZStream* stream) {
  const int memory_level = std::clamp(static_cast<int>(std::bit_width(size)) - 5, 4, 9);
  const ZResult started =
      stream->DeflateInit(kFlateBestLevel, CZStream::kMaxWindowBits, memory_level);
  if (started == ZResult::kMemoryError) return kErrFltOutOfMemory;
  return started == ZResult::kOk ? kOk : kErrFltCompression;
}

// As Flt_FlateEncode codes the rows joined, fed to zlib a row at a time.
ErrCode DeflateRows(size_t row_size, uint32_t count,
                    const std::function<ErrCode(MutableByteSpan row)>& next_row,
                    const PdfDataSink& output) {
  CZStream stream;
  RETURN_IF_FAILED(StartDeflate(row_size * count, &stream));
  Bytes coded;
  Bytes row(row_size);
  for (uint32_t y = 0; y < count; ++y) {
    RETURN_IF_FAILED(next_row(row));
    if (!stream.DeflateTo(row, ZFlush::kNone, &coded)) return kErrFltCompression;
    RETURN_IF_FAILED(PassOn(&coded, output, false));
  }
  if (!stream.DeflateTo({}, ZFlush::kFinish, &coded)) return kErrFltCompression;
  return PassOn(&coded, output, true);
}

// As Flt_FlateEncode codes `size` bytes, which `read` gives a piece at a time; the coded data
// goes on a piece at a time too.
ErrCode DeflatePieces(
    int64_t size, const std::function<ErrCode(int64_t offset, size_t count, ByteSpan* piece)>& read,
    const PdfDataSink& output) {
  constexpr int64_t kReadSize = 1 << 20;
  CZStream stream;
  RETURN_IF_FAILED(StartDeflate(static_cast<uint64_t>(size), &stream));
  Bytes coded;
  for (int64_t offset = 0; offset < size; offset += kReadSize) {
    ByteSpan piece;
    RETURN_IF_FAILED(read(offset, static_cast<size_t>(std::min(kReadSize, size - offset)), &piece));
    if (!stream.DeflateTo(piece, ZFlush::kNone, &coded)) return kErrFltCompression;
    RETURN_IF_FAILED(PassOn(&coded, output, false));
  }
  if (!stream.DeflateTo({}, ZFlush::kFinish, &coded)) return kErrFltCompression;
  return PassOn(&coded, output, true);
}

ErrCode DeflatePieces(CStream& input, const PdfDataSink& output) {
  Bytes buffer;
  return DeflatePieces(
      input.GetSize(),
      [&](int64_t offset, size_t count, ByteSpan* piece) {
        buffer.resize(count);
        RETURN_IF_FAILED(input.ReadAt(buffer, offset).Code());
        *piece = buffer;
        return kOk;
      },
      output);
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
                    const std::function<ErrCode(MutableByteSpan row)>& next_row,
                    const PdfDataSink& output) {
  Bytes jpeg;
  CDeflatedJpeg deflated;
  const auto source = [&](MutableByteSpan row) -> ErrCode {
    if (!deflated.Take(&jpeg, false)) return kErrFltCompression;
    RETURN_IF_FAILED(PassOn(&deflated.Output(), output, false));
    return next_row(row);
  };
  RETURN_IF_FAILED(CJpegCodec::Encode({.width = entry.width,
                                       .height = count,
                                       .color = entry.components != 1,
                                       .quality = entry.quality},
                                      source, &jpeg));
  if (!deflated.Started() && jpeg.size() < CDeflatedJpeg::kLargestTablesFrom) {
    Bytes coded;
    RETURN_IF_FAILED(Flt_FlateEncode(jpeg, &coded));
    return output(coded);
  }
  if (!deflated.Take(&jpeg, true)) return kErrFltCompression;
  return PassOn(&deflated.Output(), output, true);
}

ErrCode EncodeFirst(const FilterEntry& entry, size_t row_size, uint32_t count,
                    const std::function<ErrCode(MutableByteSpan row)>& next_row,
                    const PdfDataSink& output) {
  if (entry.kind == FilterKind::kFlate) return DeflateRows(row_size, count, next_row, output);
  if (entry.kind == FilterKind::kDct) {
    Bytes jpeg;
    const auto source = [&](MutableByteSpan row) -> ErrCode {
      RETURN_IF_FAILED(PassOn(&jpeg, output, false));
      return next_row(row);
    };
    RETURN_IF_FAILED(CJpegCodec::Encode({.width = entry.width,
                                         .height = entry.height,
                                         .color = entry.components != 1,
                                         .quality = entry.quality},
                                        source, &jpeg));
    return PassOn(&jpeg, output, true);
  }
  Bytes rows(row_size * count);
  for (uint32_t y = 0; y < count; ++y) {
    RETURN_IF_FAILED(next_row(MutableByteSpan(rows).subspan(y * row_size, row_size)));
  }
  Bytes coded;
  RETURN_IF_FAILED(Encode(entry, rows, &coded));
  rows = Bytes();
  return output(coded);
}

// Gathers the coded data of a filter whose output another filter codes whole.
ErrCode EncodeRowsWhole(size_t row_size, uint32_t count,
                        const std::function<ErrCode(MutableByteSpan row)>& next_row,
                        const FilterList& filters, Bytes* coded) {
  const auto gather = [&](ByteSpan piece) {
    AppendBytes(coded, piece);
    return kOk;
  };
  if (filters.size() >= 2 && filters[0].kind == FilterKind::kDct &&
      filters[1].kind == FilterKind::kFlate) {
    return DeflateJpeg(filters[0], count, next_row, gather);
  }
  return EncodeFirst(filters[0], row_size, count, next_row, gather);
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

ErrCode Flt_EncodeStreamTo(ByteSpan input, const PdfDataSink& output, const FilterList& filters) {
  if (filters.size() == 1 && filters[0].kind == FilterKind::kFlate) {
    return DeflatePieces(
        static_cast<int64_t>(input.size()),
        [&](int64_t offset, size_t count, ByteSpan* piece) {
          *piece = input.subspan(static_cast<size_t>(offset), count);
          return kOk;
        },
        output);
  }
  Bytes coded;
  RETURN_IF_FAILED(Flt_EncodeStream(input, &coded, filters));
  return output(coded);
}

ErrCode Flt_EncodeStreamTo(CStream& input, const PdfDataSink& output, const FilterList& filters) {
  if (filters.empty() || filters[0].kind != FilterKind::kFlate) {
    Bytes whole;
    RETURN_IF_FAILED(Strm_ReadAll(input, &whole));
    return Flt_EncodeStreamTo(whole, output, filters);
  }
  if (filters.size() == 1) return DeflatePieces(input, output);
  Bytes first;
  RETURN_IF_FAILED(DeflatePieces(input, [&](ByteSpan piece) {
    AppendBytes(&first, piece);
    return kOk;
  }));
  Bytes coded;
  RETURN_IF_FAILED(Flt_EncodeStream(first, &coded, FilterList(filters.begin() + 1, filters.end())));
  first = Bytes();
  return output(coded);
}

ErrCode Flt_EncodeRows(size_t row_size, uint32_t count,
                       const std::function<ErrCode(MutableByteSpan row)>& next_row,
                       const PdfDataSink& output, const FilterList& filters) {
  if (filters.empty()) {
    Bytes row(row_size);
    for (uint32_t y = 0; y < count; ++y) {
      RETURN_IF_FAILED(next_row(row));
      RETURN_IF_FAILED(output(row));
    }
    return kOk;
  }
  const bool jpeg_deflated = filters.size() >= 2 && filters[0].kind == FilterKind::kDct &&
                             filters[1].kind == FilterKind::kFlate;
  const size_t coded_by_rows = jpeg_deflated ? 2 : 1;
  if (filters.size() == coded_by_rows) {
    return jpeg_deflated ? DeflateJpeg(filters[0], count, next_row, output)
                         : EncodeFirst(filters[0], row_size, count, next_row, output);
  }
  Bytes first;
  RETURN_IF_FAILED(EncodeRowsWhole(row_size, count, next_row, filters, &first));
  Bytes coded;
  RETURN_IF_FAILED(
      Flt_EncodeStream(first, &coded, FilterList(filters.begin() + coded_by_rows, filters.end())));
  first = Bytes();
  return output(coded);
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
