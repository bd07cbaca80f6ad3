#include <algorithm>
#include <cmath>
#include <optional>

#include "base/checked_math.h"
#include "base/error_registry.h"
#include "base/filters/fax_params.h"
#include "base/filters/filter.h"
#include "base/text/format.h"
#include "imaging/coders/filters/dct_rows.h"
#include "imaging/coders/picture_limits.h"
#include "imaging/core/iqv_page.h"
#include "imaging/core/pixels/raster.h"
#include "pdf/edit/images/image_objects.h"
#include "pdf/edit/images/masked_rows.h"
#include "pdf/edit/images/sample_rows.h"
#include "pdf/edit/pdfe_errors.h"
#include "pdf/objects/color/color_cache.h"
#include "pdf/objects/color/image_decoder.h"
#include "pdf/objects/model/document.h"
#include "pdf/objects/streams/chain_source.h"
#include "pdf/objects/streams/image_filters.h"
#include "pdf/objects/streams/pdf_stream.h"
#include "pdf/objects/streams/piece_chain.h"

namespace {

// Some writers give a whole number as a real, such as 4.0; a fraction stays unreadable.
std::optional<int64_t> WholeNumber(const CPdfObject& value) {
  if (const std::optional<int64_t> integer = value.AsInteger()) return integer;
  const std::optional<double> real = value.AsNumber();
  constexpr double kLargest = 9007199254740992.0;  // 2^53: every whole number below is exact
  if (!real || std::trunc(*real) != *real || std::abs(*real) > kLargest) return std::nullopt;
  return static_cast<int64_t>(*real);
}

constexpr int64_t kMaxBits = 16;
// What the messages of a picture too large, or damaged, say of it.
constexpr std::string_view kPictureTooLarge =
    "a picture of %u x %u pixels is larger than the program handles";
constexpr std::string_view kDataTooLarge =
    "its data declares %u x %u pixels, more than the program handles";
// A JPEG picture within the pixel limit whose scans need all its coefficients held at once.
constexpr std::string_view kCoefficientsTooLarge =
    "its data declares %u x %u pixels in several scans, whose decoding would hold more than "
    "the 1 GiB that the program gives a picture's coefficients";
// One within the limit whose decoder would hold more than its bound besides the pixels.
constexpr std::string_view kDecoderTooLarge =
    "its data declares %u x %u pixels, whose decoding would hold more than the 1 GiB that the "
    "program gives a decoder besides the picture";
constexpr std::string_view kDamaged =
    "its data is damaged or ends early, and what is missing is left blank";

// An image's samples with their layout. JPEG 2000 data knows its own size, which holds over what
// the dictionary says; a JPEG frame is fitted to the dictionary's size, at which the page shows it.
struct Samples {
  Bytes data;
  int64_t width = 0;
  int64_t height = 0;
  // The size that the dictionary gives, which a JPEG frame of another size is fitted to.
  int64_t declared_width = 0;
  int64_t declared_height = 0;
  bool is_jpeg = false;
  int64_t bits = 1;
  uint32_t coded_bits = 0;  // of JPEG 2000 samples, as coded
  size_t components = 0;    // 0: as the colour space has
  size_t stride = 0;        // 0: as the width implies
  bool damaged = false;
  // Damage that a filter before the last told of: it counts only where the rows do not all come
  // whole, since what data lacks after every sample it gave is missing from no picture.
  bool front_damaged = false;
  // A last Flate, LZW, RunLength, CCITT or DCT filter that is undone as the rows are converted,
  // with `data` as its input.
  const PdfFilterRecord* deferred = nullptr;
  // Whether `chain` gives the samples as they stand, as a stream without filters does, or one
  // whose last filter is ASCIIHex, ASCII85 or an Identity Crypt filter.
  bool is_plain = false;
  PdfSampleBound bound;  // what the samples take
  // Where the filters before the deferred one can be undone a piece at a time, its data as they
  // give it from the file, in place of `data`: `first` and then what `chain` gives.
  const CPdfStream* stream = nullptr;
  std::unique_ptr<CPieceChain> chain;
  ByteSpan first;
  std::optional<CSampleRows> rows;
  std::optional<CDctRows> jpeg;
  Bytes row;  // the last row that `jpeg` gave
};

const CPdfObject& GetEntry(const CPdfDictionary& image, std::string_view key,
                           std::string_view abbreviation) {
  return image.Get(image.Has(key) ? key : abbreviation);
}

// Empty unless the value is an array of that many numbers.
std::vector<double> GetPairs(const CPdfObject& value, size_t components) {
  const CPdfArray* array = value.AsArray();
  if (!array || array->size() != 2 * components) return {};
  return array->GetNumbers().value_or(std::vector<double>());
}

ErrCode FailTooLarge(std::string_view format, uint64_t width, uint64_t height) {
  Err_SetSubject(kErrEditImageTooLarge, Str_FormatA(format, width, height));
  return kErrEditImageTooLarge;
}

// A decoder that refuses data for its size before it allocates.
bool IsTooLarge(ErrCode code) {
  return Err_Failed(code) &&
         (Err_Is(code, ErrCommon::kTooLarge) || Err_Is(code, ErrCommon::kOutOfMemory));
}

// Data that its decoder could make nothing of, as against a picture too large or of a kind that is
// not read. ASCII data without its end, or a stream past the end of the file, is told as I/O beyond
// its end.
bool IsUnreadable(ErrCode code) {
  using enum ErrCommon;
  if (code == kErrIoTooLarge) return true;
  return Err_Failed(code) && !IsTooLarge(code) &&
         (code == kErrEditImage || Err_Is(code, kInvalidFileFormat) ||
          Err_Is(code, kFileCorrupted) || Err_Is(code, kCompressionError) ||
          Err_Is(code, kEndOfData) || Err_Is(code, kInvalidStructure) ||
          Err_Is(code, kNeedMoreInput));
}

void TakeLayout(const PdfFilterRecord& filter, const PdfDecodedImage& picture,
                const PdfSampleBound& bound, Samples* samples) {
  if (filter.kind == PdfFilterKind::kDct || filter.kind == PdfFilterKind::kJpx) {
    samples->width = picture.width;
    samples->height = picture.height;
    samples->components = picture.components;
    samples->bits = picture.bits_per_component;
    samples->coded_bits = picture.coded_bits;
    samples->is_jpeg = filter.kind == PdfFilterKind::kDct;
  } else if (filter.kind == PdfFilterKind::kCcittFax) {
    const int64_t columns = filter.params.Get("Columns").AsInteger().value_or(FaxParams().columns);
    samples->stride =
        DivideRoundingUp<size_t>(bound.width != 0 ? bound.width : ClampCast<uint32_t>(columns), 8);
  }
}

// Filters whose output is the samples as they stand, so that its size follows from the
// dictionary.
bool GivesPlainSamples(PdfFilterKind kind) {
  using enum PdfFilterKind;
  return kind == kFlate || kind == kLzw || kind == kAsciiHex || kind == kAscii85 ||
         kind == kRunLength || kind == kCrypt;
}

// What the dictionary's size, colour space and bits take; 0 where that is not known.
size_t NeededBytes(const CPdfDictionary& image, const Samples& samples, CPdfColorCache& colors) {
  size_t components = 1;
  if (!GetEntry(image, "ImageMask", "IM").AsBoolean().value_or(false)) {
    const CPdfColorSpace* space = nullptr;
    if (Err_Failed(colors.LoadColorSpace(GetEntry(image, "ColorSpace", "CS"), &space)) || !space)
      return 0;
    components = space->ComponentCount();
  }
  // The size is within the pixel limit here, so that a picture of any colour space and depth is
  // inflated whole.
  const std::optional<size_t> bits = CheckedMul<size_t>(samples.width, components, samples.bits);
  if (!bits) return 0;
  return CheckedMul<size_t>(DivideRoundingUp<size_t>(*bits, 8), samples.height).value_or(0);
}

// CCITT data has no header, so the picture's own size ends its rows.
PdfSampleBound BoundOf(PdfFilterKind last, const CPdfDictionary& image, const Samples& samples,
                       CPdfColorCache& colors) {
  if (last == PdfFilterKind::kCcittFax) {
    return {.width = static_cast<uint32_t>(samples.width),
            .height = static_cast<uint32_t>(samples.height)};
  }
  return {.bytes = GivesPlainSamples(last) ? NeededBytes(image, samples, colors) : 0};
}

bool IsPossible(const Samples& samples) {
  return samples.width > 0 && samples.height > 0 && samples.bits > 0 && samples.bits <= kMaxBits;
}

// The size and depth that the dictionary gives.
ErrCode ReadLayout(const CPdfDictionary& image, Samples* samples) {
  samples->width = WholeNumber(GetEntry(image, "Width", "W")).value_or(0);
  samples->height = WholeNumber(GetEntry(image, "Height", "H")).value_or(0);
  samples->bits = WholeNumber(GetEntry(image, "BitsPerComponent", "BPC")).value_or(1);
  if (!IsPossible(*samples)) return kErrEditImage;
  if (!Img_IsSizeAllowed(samples->width, samples->height)) {
    return FailTooLarge(kPictureTooLarge, samples->width, samples->height);
  }
  samples->declared_width = samples->width;
  samples->declared_height = samples->height;
  return kOk;
}

// The layout of a last DCT filter's rows, which are decoded as they are converted.
ErrCode DeferDct(const PdfFilterRecord& filter, Samples* samples) {
  if (samples->data.empty()) return kErrEditImage;
  CDctRows& rows = samples->jpeg.emplace();
  RETURN_IF_FAILED(rows.Open(samples->data));
  const JpegHeader& header = rows.Header();
  TakeLayout(filter, {header.width, header.height, header.components, header.precision}, {},
             samples);
  samples->deferred = &filter;
  return kOk;
}

// A stream whose filters before the last can be undone a piece at a time is read from its file as
// the last filter's decoder asks for its data; with `front` all of them, as the rows take it. Data
// that gives no first piece is read whole, as it would have been, so that it fails or stays blank
// just as it would.
bool OpenChain(const CPdfStream& stream, std::span<const PdfFilterRecord> front, Samples* samples) {
  if (stream.IsEmpty() || !CPieceChain::Takes(front)) return false;
  auto chain = std::make_unique<CPieceChain>(stream, front);
  samples->first = chain->Next();
  if (samples->first.empty()) return false;
  samples->stream = &stream;
  samples->chain = std::move(chain);
  return true;
}

// A last DCT filter whose data comes through a chain: the JPEG decoder reads it as it needs it.
ErrCode DeferStreamedDct(const CPdfStream& stream, Samples* samples, bool* is_deferred) {
  const std::span<const PdfFilterRecord> filters = stream.Filters();
  *is_deferred = !filters.empty() && filters.back().kind == PdfFilterKind::kDct &&
                 OpenChain(stream, filters.first(filters.size() - 1), samples);
  if (!*is_deferred) return kOk;
  CDctRows& rows = samples->jpeg.emplace();
  RETURN_IF_FAILED(rows.Open(samples->first, samples->chain->More()));
  const JpegHeader& header = rows.Header();
  TakeLayout(filters.back(), {header.width, header.height, header.components, header.precision}, {},
             samples);
  samples->deferred = &filters.back();
  return kOk;
}

// The samples that a filter gave, or why it gave none; a picture too large is told by its size.
ErrCode TakeDecoded(const PdfFilterRecord& filter, ErrCode code, Bytes decoded,
                    const PdfDecodedImage& picture, const PdfSampleBound& bound, bool is_last,
                    Samples* samples) {
  if (IsTooLarge(code) && picture.width != 0) {
    const bool is_within = Img_IsSizeAllowed(picture.width, picture.height);
    return FailTooLarge(is_within ? kDecoderTooLarge : kDataTooLarge, picture.width,
                        picture.height);
  }
  if (decoded.empty()) RETURN_IF_FAILED(code);
  bool& damaged = is_last ? samples->damaged : samples->front_damaged;
  damaged = damaged || Err_Severity(code) != ErrSeverity::kSuccess;
  samples->data = std::move(decoded);
  TakeLayout(filter, picture, bound, samples);
  return kOk;
}

// A palette in JPEG 2000 data gives way to an /Indexed colour space of the dictionary, which holds
// the colours that the page shows.
JpxPalette PaletteFor(const CPdfDictionary& image, CPdfColorCache& colors) {
  const CPdfColorSpace* space = nullptr;
  const bool is_indexed =
      Err_Succeeded(colors.LoadColorSpace(GetEntry(image, "ColorSpace", "CS"), &space)) && space &&
      space->Kind() == PdfColorSpaceKind::kIndexed;
  return is_indexed ? JpxPalette::kIndexes : JpxPalette::kApplied;
}

// A last JPEG 2000 filter whose data comes through a chain: its decoder reads the data from the
// file by position, so that the data is not held besides the samples, which the decoder gives
// whole. Data that gives nothing is read whole, as it would have been.
ErrCode DecodeStreamedJpx(const CPdfStream& stream, JpxPalette palette, Samples* samples,
                          bool* is_done) {
  const std::span<const PdfFilterRecord> filters = stream.Filters();
  *is_done = false;
  if (filters.empty() || filters.back().kind != PdfFilterKind::kJpx || stream.IsEmpty()) return kOk;
  const std::span<const PdfFilterRecord> front = filters.first(filters.size() - 1);
  if (!CPieceChain::Takes(front)) return kOk;
  CChainSource source(stream, front);
  if (source.Size() == 0) return kOk;
  *is_done = true;
  samples->front_damaged = source.IsDamaged();
  Bytes decoded;
  PdfDecodedImage picture;
  const ErrCode code = Pdf_DecodeJpx(source, &decoded, &picture, palette);
  return TakeDecoded(filters.back(), code, std::move(decoded), picture, {}, true, samples);
}

ErrCode CheckSamples(const Samples& samples) {
  if (!IsPossible(samples)) return kErrEditImage;
  return Img_IsSizeAllowed(samples.width, samples.height)
             ? kOk
             : FailTooLarge(kDataTooLarge, samples.width, samples.height);
}

// Filters after which the data holds the samples as they stand.
bool GivesSamplesAsTheyStand(std::span<const PdfFilterRecord> filters) {
  using enum PdfFilterKind;
  if (filters.empty()) return true;
  const PdfFilterKind last = filters.back().kind;
  return last == kAsciiHex || last == kAscii85 || last == kCrypt;
}

// A last Flate, LZW, RunLength or CCITT filter whose data comes through a chain is read from the
// file as its rows are decoded, so that no more of the data is held than a piece a stage (and a fax
// row), at any length; samples that the data holds as they stand, plain or as the text of ASCIIHex
// or ASCII85, are cut into rows as the pieces come. Other chains give the last filter its input
// whole.
bool ReadsAsDecoded(const CPdfDictionary& image, const CPdfStream& stream, CPdfColorCache& colors,
                    Samples* samples) {
  const std::span<const PdfFilterRecord> filters = stream.Filters();
  if (GivesSamplesAsTheyStand(filters)) {
    samples->is_plain = OpenChain(stream, filters, samples);
    return samples->is_plain;
  }
  if (!CSampleRows::Takes(filters.back().kind)) return false;
  const PdfFilterKind kind = filters.back().kind;
  const PdfSampleBound bound = BoundOf(kind, image, *samples, colors);
  if (bound.bytes == 0 && kind != PdfFilterKind::kCcittFax) return false;
  if (!OpenChain(stream, filters.first(filters.size() - 1), samples)) return false;
  samples->deferred = &filters.back();
  samples->bound = bound;
  TakeLayout(filters.back(), {}, bound, samples);
  return true;
}

ErrCode ReadSamples(const CPdfDictionary& image, const CPdfStream& stream, CPdfColorCache& colors,
                    Samples* samples) {
  RETURN_IF_FAILED(ReadLayout(image, samples));
  if (ReadsAsDecoded(image, stream, colors, samples)) return CheckSamples(*samples);
  bool is_deferred = false;
  RETURN_IF_FAILED(DeferStreamedDct(stream, samples, &is_deferred));
  if (is_deferred) return CheckSamples(*samples);
  bool is_decoded = false;
  const JpxPalette palette = PaletteFor(image, colors);
  RETURN_IF_FAILED(DecodeStreamedJpx(stream, palette, samples, &is_decoded));
  if (is_decoded) return CheckSamples(*samples);

  RETURN_IF_FAILED(stream.ReadEncoded(&samples->data));
  // Data that ends before it begins is read as the dictionary lays it out, all of it missing.
  if (samples->data.empty()) return kOk;
  const std::span<const PdfFilterRecord> filters = stream.Filters();
  // The last filter stops at the samples that the picture takes; a bomb costs no more.
  const PdfSampleBound bound =
      filters.empty() ? PdfSampleBound{} : BoundOf(filters.back().kind, image, *samples, colors);
  for (const PdfFilterRecord& filter : filters) {
    // Fax rows are bounded by the picture's size; the others by their bytes, where known.
    const bool is_bounded = bound.bytes != 0 || filter.kind == PdfFilterKind::kCcittFax;
    if (&filter == &filters.back() && CSampleRows::Takes(filter.kind) && is_bounded) {
      samples->deferred = &filter;
      samples->bound = bound;
      TakeLayout(filter, {}, bound, samples);
      break;
    }
    if (&filter == &filters.back() && filter.kind == PdfFilterKind::kDct) {
      RETURN_IF_FAILED(DeferDct(filter, samples));
      break;
    }
    Bytes decoded;
    PdfDecodedImage picture;
    const PdfSampleBound own = &filter == &filters.back() ? bound : PdfSampleBound{};
    const ErrCode code = filter.kind == PdfFilterKind::kJpx
                             ? Pdf_DecodeJpx(samples->data, &decoded, &picture, palette)
                             : Pdf_DecodeFilter(filter, samples->data, &decoded, &picture, own);
    RETURN_IF_FAILED(TakeDecoded(filter, code, std::move(decoded), picture, own,
                                 &filter == &filters.back(), samples));
  }
  return CheckSamples(*samples);
}

// JPEG 2000 samples of 2 to 7 bits come spread over a byte each; under /Indexed they are indexes,
// which are taken back to the values coded.
void TakeCodedIndexes(const CPdfDictionary& image, CPdfColorCache& colors, Samples* samples) {
  if (samples->coded_bits < 2 || samples->coded_bits >= 8 || samples->bits != 8 ||
      samples->components != 1) {
    return;
  }
  const CPdfColorSpace* space = nullptr;
  if (Err_Failed(colors.LoadColorSpace(GetEntry(image, "ColorSpace", "CS"), &space)) || !space ||
      space->Kind() != PdfColorSpaceKind::kIndexed) {
    return;
  }
  const uint32_t largest = (1u << samples->coded_bits) - 1;
  for (uint8_t& sample : samples->data)
    sample = static_cast<uint8_t>((sample * largest + UINT8_MAX / 2) / UINT8_MAX);
}

// Whether the colour space is one that samples can be read in; a stencil has none.
bool HasSampleSpace(const CPdfDictionary& image, CPdfColorCache& colors) {
  if (GetEntry(image, "ImageMask", "IM").AsBoolean().value_or(false)) return true;
  const CPdfColorSpace* space = nullptr;
  return Err_Succeeded(colors.LoadColorSpace(GetEntry(image, "ColorSpace", "CS"), &space)) &&
         space && space->Kind() != PdfColorSpaceKind::kPattern;
}

ErrCode ChooseSpace(const CPdfDictionary& image, const Samples& samples, CPdfColorCache& colors,
                    const CPdfColorSpace** space) {
  const CPdfObject& entry = GetEntry(image, "ColorSpace", "CS");
  if (samples.components == 0) {
    return entry.IsNull() ? kErrEditImage : colors.LoadColorSpace(entry, space);
  }
  if (Err_Failed(colors.LoadColorSpace(entry, space)) || !*space ||
      (*space)->Kind() == PdfColorSpaceKind::kPattern ||
      (*space)->ComponentCount() != samples.components) {
    constexpr std::string_view kByComponents[] = {"", "DeviceGray", "", "DeviceRGB", "DeviceCMYK"};
    *space = samples.components < std::size(kByComponents)
                 ? colors.GetColorSpaceByName(kByComponents[samples.components])
                 : nullptr;
  }
  return *space ? kOk : kErrEditImageFormat;
}

ErrCode SetUpDecoder(const CPdfDictionary& image, const Samples& samples, CPdfColorCache& colors,
                     CPdfImageDecoder* decoder) {
  PdfImageFormat format{.width = static_cast<uint32_t>(samples.width)};
  const bool is_stencil = GetEntry(image, "ImageMask", "IM").AsBoolean().value_or(false);
  if (!is_stencil || (samples.components != 0 && samples.bits > 1)) {
    RETURN_IF_FAILED(ChooseSpace(image, samples, colors, &format.space));
    format.bits_per_component = static_cast<unsigned>(samples.bits);
    format.color_key = GetPairs(image.Get("Mask"), format.space->ComponentCount());
  }
  format.decode =
      GetPairs(GetEntry(image, "Decode", "D"), format.space ? format.space->ComponentCount() : 1);
  return decoder->Setup(std::move(format));
}

PagePixelType PixelTypeOf(const CPdfImageDecoder& decoder, bool is_gray) {
  switch (decoder.PixelCode()) {
    case PdfPixelCode::kOneBit:
      return PagePixelType::kIndexed1;
    case PdfPixelCode::kOneByte:
      return is_gray ? PagePixelType::kGray8 : PagePixelType::kIndexed8;
    case PdfPixelCode::kBgr:
      return PagePixelType::kRgb24;
    default:
      return PagePixelType::kRgba32;
  }
}

// Undoes a deferred filter whole, for rows that cannot be taken as it gives them.
ErrCode DecodeWhole(Samples* samples) {
  samples->rows.reset();
  samples->jpeg.reset();
  Bytes decoded;
  const ErrCode code =
      Pdf_DecodeFilter(*samples->deferred, samples->data, &decoded, nullptr, samples->bound);
  if (decoded.empty()) RETURN_IF_FAILED(code);
  samples->damaged = samples->damaged || Err_Severity(code) != ErrSeverity::kSuccess;
  samples->data = std::move(decoded);
  return samples->data.empty() ? kErrEditImage : kOk;
}

// The data of a stream that was to be read as it was decoded, read whole, with the filters before
// the deferred one undone whole.
ErrCode ReadWhole(Samples* samples) {
  samples->first = {};
  samples->chain.reset();
  RETURN_IF_FAILED(samples->stream->ReadEncoded(&samples->data));
  const std::span<const PdfFilterRecord> filters = samples->stream->Filters();
  for (const PdfFilterRecord& filter : filters.first(filters.size() - 1)) {
    Bytes decoded;
    const ErrCode code = Pdf_DecodeFilter(filter, samples->data, &decoded, nullptr, {});
    if (decoded.empty()) RETURN_IF_FAILED(code);
    samples->front_damaged = samples->front_damaged || Err_Severity(code) != ErrSeverity::kSuccess;
    samples->data = std::move(decoded);
  }
  return kOk;
}

// Sets out the rows of a deferred Flate, LZW, RunLength or CCITT filter, or of plain samples, and
// gives the first, or undoes the filter whole where its predictor's rows are not the picture's.
ErrCode StartRows(Samples* samples, size_t stride, ByteSpan* first) {
  CSampleRows& rows = samples->rows.emplace();
  if (samples->is_plain) {
    rows.StartPlain(samples->first, stride, samples->chain->More());
    *first = rows.Next();
    return kOk;
  }
  const ByteSpan coded = samples->chain ? samples->first : ByteSpan(samples->data);
  MoreInput more = samples->chain ? samples->chain->More() : MoreInput();
  const ErrCode started = rows.Start(*samples->deferred, coded, stride, std::move(more));
  if (started == kErrFltInvalidArgument) {
    samples->rows.reset();
    if (samples->chain) RETURN_IF_FAILED(ReadWhole(samples));
    return DecodeWhole(samples);
  }
  RETURN_IF_FAILED(started);
  *first = rows.Next();
  if (!first->empty()) return kOk;
  return Err_Failed(rows.Failure()) ? rows.Failure() : kErrEditImage;
}

// Starts the decoder of a deferred DCT filter and gives its first row. A progressive picture
// holds its coefficients inside the decoder; any other holds a strip of rows.
ErrCode StartDctRows(Samples* samples, size_t stride, ByteSpan* first) {
  CDctRows& rows = *samples->jpeg;
  const JpegHeader& header = rows.Header();
  const ErrCode started = rows.Start(Pdf_DctOutputSpace(samples->deferred->params, header));
  if (IsTooLarge(started)) {
    const bool is_within = Img_IsSizeAllowed(header.width, header.height);
    return FailTooLarge(is_within ? kCoefficientsTooLarge : kDataTooLarge, header.width,
                        header.height);
  }
  RETURN_IF_FAILED(started);
  if (rows.RowBytes() != stride) {
    if (samples->chain) RETURN_IF_FAILED(ReadWhole(samples));
    return DecodeWhole(samples);
  }
  samples->row.resize(stride);
  if (!rows.Next(samples->row)) return kErrCodecsCorrupted;
  *first = samples->row;
  return kOk;
}

// The byte that makes a row as light as its palette allows.
uint8_t WhiteByte(const CPdfImageDecoder& decoder) {
  const auto palette = decoder.GetPalette();
  if (palette.empty()) return 0xFF;
  const auto lightest = std::ranges::max_element(
      palette, {}, [](const auto& entry) { return entry[0] + entry[1] + entry[2]; });
  const auto index = static_cast<uint8_t>(lightest - palette.begin());
  return decoder.PixelCode() == PdfPixelCode::kOneBit && index != 0 ? 0xFF : index;
}

// The pixels of a row that the data holds only in part; those it does not reach are white.
void ConvertPartialRow(const CPdfImageDecoder& decoder, ByteSpan part, size_t width, uint8_t white,
                       MutableByteSpan row) {
  Bytes padded(decoder.InputRowSize(), 0);
  std::ranges::copy(part, padded.begin());
  decoder.ConvertRow(padded, row);
  const size_t known = part.size() * width / padded.size();
  if (decoder.PixelCode() == PdfPixelCode::kOneBit) {
    for (size_t x = known; x < width; ++x) {
      const auto bit = static_cast<uint8_t>(0x80 >> (x % 8));
      row[x / 8] = static_cast<uint8_t>((row[x / 8] & ~bit) | (white & bit));
    }
    return;
  }
  std::ranges::fill(row.subspan(std::min(row.size(), known * (row.size() / width))), white);
}

// The rows of an image XObject, converted as they are decoded. The samples of a last Flate, LZW,
// RunLength, CCITT or DCT filter are decoded a row at a time, and plain samples, or those of a last
// ASCIIHex or ASCII85 filter, read a row at a time; those of JPEG 2000 and JBIG2, whose
// decoders give a page whole, are held as they decoded, as is what a filter gives the next.
class CImageRows final : public CPageRowSource {
 public:
  explicit CImageRows(ImageRowsDone done) : done_(std::move(done)) {}

  // Reads and checks what comes before the rows, and decodes the first, so that a picture that
  // cannot be decoded fails here.
  ErrCode Open(const CPdfDictionary& image, const CPdfStream& stream, CPdfColorCache& colors) {
    ErrCode opened = OpenData(image, stream, colors);
    // Data that not a first row can be decoded from is damage, as data that ends before it begins
    // is: the picture is blank, at the size and in the colours that its dictionary gives. So is a
    // colour space that cannot be read, in whose place the blank is gray.
    const bool has_space = HasSampleSpace(image, colors);
    if (IsUnreadable(opened) || (Err_Failed(opened) && !IsTooLarge(opened) && !has_space))
      opened = OpenBlank(image, colors, has_space);
    RETURN_IF_FAILED(opened);
    white_ = WhiteByte(decoder_);
    for (const auto& entry : decoder_.GetPalette())
      palette_.push_back({entry[0], entry[1], entry[2]});
    // A gray palette makes a gray page.
    is_gray_ =
        decoder_.PixelCode() == PdfPixelCode::kOneByte &&
        std::ranges::all_of(palette_, [](PaletteEntry c) { return Bgra::Opaque(c).IsGray(); });
    if (is_gray_) indexed_.resize(decoder_.OutputRowSize());
    // A JPEG frame of another size than the dictionary's is damage: the page shows the picture at
    // the dictionary's size, so its rows are cut or filled out with white to that.
    if (samples_.is_jpeg && (samples_.width != samples_.declared_width ||
                             samples_.height != samples_.declared_height)) {
      samples_.damaged = true;
      frame_row_.resize(decoder_.OutputRowSize());
    }
    return kOk;
  }

  int32_t Width() const { return static_cast<int32_t>(samples_.declared_width); }
  int32_t Height() const { return static_cast<int32_t>(samples_.declared_height); }
  PagePixelType Type() const { return PixelTypeOf(decoder_, is_gray_); }
  std::span<const PaletteEntry> Palette() const { return palette_; }

  ErrCode NextRow(MutableByteSpan row) override {
    if (y_ >= static_cast<size_t>(Height())) return kErrEditImage;
    if (frame_row_.empty()) {
      ConvertPixels(row);
    } else {
      FitFrameRow(row);
    }
    ++y_;
    return kOk;
  }

  ErrCode Finish() override {
    ErrCode result = kOk;
    if (samples_.jpeg && samples_.jpeg->Found() != kOk) samples_.damaged = true;
    if (samples_.rows && samples_.rows->IsDamaged()) samples_.damaged = true;
    // Samples as they stand come through the chain of every filter, the last among them.
    if (samples_.is_plain && samples_.chain && samples_.chain->IsLastDamaged())
      samples_.damaged = true;
    const bool gave_every_row = !samples_.damaged && y_ >= static_cast<size_t>(Height());
    if (!gave_every_row &&
        (samples_.front_damaged || (samples_.chain && samples_.chain->IsDamaged()))) {
      samples_.damaged = true;
    }
    if (samples_.damaged) {
      Err_SetSubject(kWarnEditPartialImage, std::string(kDamaged));
      result = kWarnEditPartialImage;
    }
    if (done_) done_(result);
    return result;
  }

  // Every index the decoder gives lies within its palette, which has as many entries as the
  // samples have values.
  bool KeepsIndexesInPalette() const override { return true; }

 private:
  // Data that ends early is damage, however little of it there is, or none: the rows that it does
  // not reach are blank.
  ErrCode OpenData(const CPdfDictionary& image, const CPdfStream& stream, CPdfColorCache& colors) {
    RETURN_IF_FAILED(ReadSamples(image, stream, colors, &samples_));
    TakeCodedIndexes(image, colors, &samples_);
    RETURN_IF_FAILED(SetUpDecoder(image, samples_, colors, &decoder_));
    // A palette with fewer colours than the picture's indexes reach is damage too.
    const CPdfColorSpace* space = nullptr;
    if (Err_Succeeded(colors.LoadColorSpace(GetEntry(image, "ColorSpace", "CS"), &space)) &&
        space && space->IsFilledOut()) {
      samples_.damaged = true;
    }
    stride_ = samples_.stride ? samples_.stride : decoder_.InputRowSize();
    if (samples_.jpeg) return StartDctRows(&samples_, stride_, &first_);
    if (samples_.deferred || samples_.is_plain) return StartRows(&samples_, stride_, &first_);
    return kOk;
  }

  // The layout of the dictionary without any data.
  ErrCode OpenBlank(const CPdfDictionary& image, CPdfColorCache& colors, bool has_space) {
    samples_.rows.reset();
    samples_.jpeg.reset();
    samples_.chain.reset();
    samples_.data.clear();
    samples_.first = first_ = {};
    samples_.stream = nullptr;
    samples_.deferred = nullptr;
    samples_.is_plain = false;
    samples_.bound = {};
    samples_.components = samples_.stride = 0;
    samples_.coded_bits = 0;
    samples_.is_jpeg = false;
    RETURN_IF_FAILED(ReadLayout(image, &samples_));
    samples_.damaged = true;
    // One component stands the space in for DeviceGray.
    if (!has_space) samples_.components = 1;
    RETURN_IF_FAILED(SetUpDecoder(image, samples_, colors, &decoder_));
    stride_ = decoder_.InputRowSize();
    return kOk;
  }

  void ConvertPixels(MutableByteSpan row) {
    ConvertRow(NextInput(), is_gray_ ? MutableByteSpan(indexed_) : row);
    if (is_gray_) {
      for (size_t x = 0; x < indexed_.size(); ++x)
        row[x] = Bgra::Opaque(palette_[indexed_[x]]).Luminance();
    }
  }

  // A row of the dictionary's width from a frame row of another, cut or filled out with white, and
  // white below the frame's last row.
  void FitFrameRow(MutableByteSpan row) {
    const size_t pixel_size = frame_row_.size() / static_cast<size_t>(samples_.width);
    row = row.first(pixel_size * static_cast<size_t>(Width()));
    std::ranges::fill(row, is_gray_ ? UINT8_MAX : white_);
    if (y_ >= static_cast<size_t>(samples_.height)) return;
    ConvertPixels(frame_row_);
    std::copy_n(frame_row_.begin(), std::min(frame_row_.size(), row.size()), row.begin());
  }

  // The samples of the next row, shorter or empty where the data ends.
  ByteSpan NextInput() {
    if (samples_.rows) return y_ == 0 ? first_ : samples_.rows->Next();
    if (samples_.jpeg) {
      if (y_ == 0) return first_;
      return samples_.jpeg->Next(samples_.row) ? ByteSpan(samples_.row) : ByteSpan();
    }
    if (y_ * stride_ >= samples_.data.size()) return {};
    const ByteSpan input = ByteSpan(samples_.data).subspan(y_ * stride_);
    return input.first(std::min(input.size(), stride_));
  }

  void ConvertRow(ByteSpan input, MutableByteSpan row) {
    row = row.first(decoder_.OutputRowSize());
    if (input.size() == stride_) {
      decoder_.ConvertRow(input, row);
    } else if (!input.empty() && stride_ == decoder_.InputRowSize()) {
      samples_.damaged = true;
      ConvertPartialRow(decoder_, input, static_cast<size_t>(samples_.width), white_, row);
    } else {
      samples_.damaged = true;
      std::ranges::fill(row, white_);
    }
  }

  ImageRowsDone done_;
  Samples samples_;
  CPdfImageDecoder decoder_;
  size_t stride_ = 0;
  ByteSpan first_;
  size_t y_ = 0;
  uint8_t white_ = 0xFF;
  std::vector<PaletteEntry> palette_;
  bool is_gray_ = false;
  Bytes indexed_;    // a row of a gray page as the decoder gives it
  Bytes frame_row_;  // a row of a JPEG frame whose size is not the dictionary's
};

// The image XObject that hides parts of a picture: its soft mask, or else a stencil mask stream.
CPdfIndirectObject* FindMask(const CPdfDictionary& image, PictureMask* kind) {
  for (const auto& [key, mask_kind] :
       {std::pair("SMask", PictureMask::kSoft), std::pair("Mask", PictureMask::kStencil)}) {
    CPdfIndirectObject* mask = image.Get(key).AsObject();
    if (mask && mask->Stream() && mask->Dictionary()) {
      *kind = mask_kind;
      return mask;
    }
  }
  return nullptr;
}

// The colour that a soft mask's /Matte says the picture's colours were blended with, in the
// picture's colour space.
std::optional<PaletteEntry> MatteOf(const CPdfDictionary& image, const CPdfDictionary& mask,
                                    CPdfColorCache& colors) {
  const CPdfArray* matte = mask.Get("Matte").AsArray();
  const std::optional<std::vector<double>> values = matte ? matte->GetNumbers() : std::nullopt;
  const CPdfColorSpace* space = nullptr;
  if (!values || Err_Failed(colors.LoadColorSpace(GetEntry(image, "ColorSpace", "CS"), &space)) ||
      !space || space->Kind() == PdfColorSpaceKind::kIndexed ||
      space->Kind() == PdfColorSpaceKind::kPattern || space->ComponentCount() != values->size()) {
    return std::nullopt;
  }
  const PdfRgb rgb = space->ToRgb(*values);
  const auto to_byte = [](double channel) { return ClampCast<uint8_t>(channel * UINT8_MAX + 0.5); };
  return PaletteEntry::Rgb(to_byte(rgb[0]), to_byte(rgb[1]), to_byte(rgb[2]));
}

ErrCode OpenLaidOut(const CPdfDictionary& image, const CPdfStream& stream, CPdfColorCache& colors,
                    ImageRowsDone done, LaidOutRows* laid_out) {
  auto rows = std::make_unique<CImageRows>(std::move(done));
  RETURN_IF_FAILED(rows->Open(image, stream, colors));
  laid_out->width = rows->Width();
  laid_out->height = rows->Height();
  laid_out->type = rows->Type();
  laid_out->palette.assign(rows->Palette().begin(), rows->Palette().end());
  laid_out->rows = std::move(rows);
  return kOk;
}

}  // namespace

// A mask that cannot be read hides nothing, as a reader would show the picture.
ErrCode Edt_OpenImageRows(CPdfIndirectObject* object, ImageRowsDone done, ImagePagePtr* image) {
  const CPdfDictionary* dictionary = object ? object->Dictionary() : nullptr;
  if (!dictionary || !object->Stream()) return kErrEditImage;
  CPdfColorCache& colors = object->Document().Colors();
  LaidOutRows picture;
  RETURN_IF_FAILED(OpenLaidOut(*dictionary, *object->Stream(), colors, std::move(done), &picture));
  PictureMask kind = PictureMask::kSoft;
  LaidOutRows mask;
  if (CPdfIndirectObject* found = FindMask(*dictionary, &kind);
      found && found != object &&
      Err_Succeeded(OpenLaidOut(*found->Dictionary(), *found->Stream(), colors, nullptr, &mask))) {
    const int32_t width = picture.width, height = picture.height;
    const std::optional<PaletteEntry> matte =
        kind == PictureMask::kSoft ? MatteOf(*dictionary, *found->Dictionary(), colors)
                                   : std::nullopt;
    auto rows = std::make_unique<CMaskedRows>(std::move(picture), std::move(mask), kind, matte);
    return IQV_CreateRowPage(width, height, PagePixelType::kRgba32, {}, std::move(rows), image);
  }
  return IQV_CreateRowPage(picture.width, picture.height, picture.type, picture.palette,
                           std::move(picture.rows), image);
}

ErrCode Edt_DecodeImage(CPdfIndirectObject* object, ImagePagePtr* image) {
  ImagePagePtr page;
  RETURN_IF_FAILED(Edt_OpenImageRows(object, nullptr, &page));
  const ErrCode decoded = IQV_DecodePage(page.get());
  RETURN_IF_FAILED(decoded);
  *image = std::move(page);
  return decoded;
}

PdfSampleBound Edt_SampleBoundOf(CPdfIndirectObject* object) {
  const CPdfDictionary* dictionary = object ? object->Dictionary() : nullptr;
  const CPdfStream* stream = object ? object->Stream() : nullptr;
  Samples samples;
  if (!dictionary || !stream || stream->Filters().empty() ||
      dictionary->Get("Subtype").AsName() != "Image" ||
      Err_Failed(ReadLayout(*dictionary, &samples))) {
    return {};
  }
  return BoundOf(stream->Filters().back().kind, *dictionary, samples, object->Document().Colors());
}

ErrCode Edt_DescribeImage(CPdfIndirectObject* object, uint32_t* width, uint32_t* height,
                          PagePixelType* pixels) {
  const CPdfDictionary* dictionary = object ? object->Dictionary() : nullptr;
  if (!dictionary) return kErrEditImage;
  Samples samples;
  RETURN_IF_FAILED(ReadLayout(*dictionary, &samples));
  CPdfColorCache& colors = object->Document().Colors();
  // As the rows come: a colour space that cannot be read gives a blank gray picture.
  if (!HasSampleSpace(*dictionary, colors)) samples.components = 1;
  CPdfImageDecoder decoder;
  RETURN_IF_FAILED(SetUpDecoder(*dictionary, samples, colors, &decoder));
  *width = static_cast<uint32_t>(samples.width);
  *height = static_cast<uint32_t>(samples.height);
  // A gray palette makes a gray page of as many bits as an indexed one; a mask gives alpha.
  PictureMask kind = PictureMask::kSoft;
  const CPdfIndirectObject* mask = FindMask(*dictionary, &kind);
  *pixels = mask && mask != object ? PagePixelType::kRgba32 : PixelTypeOf(decoder, false);
  return kOk;
}
