#include "pdf/writer/resources/image.h"

#include <algorithm>

#include "base/io/digested_stream.h"
#include "base/scope_exit.h"
#include "imaging/coders/jpeg/jpeg_codec.h"
#include "imaging/coders/jpeg/jpeg_markers.h"
#include "imaging/core/codec.h"
#include "imaging/core/iqv_page.h"
#include "pdf/writer/output/numbers.h"
#include "pdf/writer/pdfw_errors.h"
#include "pdf/writer/resources/sample_rows.h"

namespace {

constexpr int32_t kMaxJpegSide = 65500;
constexpr uint32_t kLossyMethods = kPdfwMethodDct | kPdfwMethodJpx;

// In the order in which they are applied.
constexpr std::pair<uint32_t, FilterKind> kMethodFilters[] = {
    {kPdfwMethodDct, FilterKind::kDct},
    {kPdfwMethodJpx, FilterKind::kJpx},
    {kPdfwMethodLzw, FilterKind::kLzw},
    {kPdfwMethodCcittG3, FilterKind::kCcittG3},
    {kPdfwMethodCcittG4, FilterKind::kCcittG4},
    {kPdfwMethodJbig2, FilterKind::kJbig2},
    {kPdfwMethodRunLength, FilterKind::kRunLength},
    {kPdfwMethodFlate, FilterKind::kFlate},
};

// A filter's entry in the dictionary can outweigh what it saves.
uint32_t AutomaticMonoMethod(int64_t width, int64_t height) {
  const bool wide = width > 16;
  const int64_t expected_size = wide ? height * 3 / 8 + 83 : 23;
  if (expected_size >= (width + 7) / 8 * height) return kPdfwMethodNone;
  return wide ? kPdfwMethodCcittG4 | kPdfwMethodFlate : uint32_t{kPdfwMethodFlate};
}

std::optional<uint32_t> KeyOfSamples(uint32_t color, const PdfImageSamples& samples) {
  if (samples.layout == PdfSampleLayout::kBgr24) return color;
  if (samples.layout == PdfSampleLayout::kGray8 && Wrt_IsGray(color)) return Wrt_Red(color);
  const auto found = std::ranges::find(
      samples.palette, PaletteEntry::Rgb(Wrt_Red(color), Wrt_Green(color), Wrt_Blue(color)));
  if (found == samples.palette.end()) return std::nullopt;
  return static_cast<uint32_t>(found - samples.palette.begin());
}

bool IsIndexed(PagePixelType type) {
  return type == PagePixelType::kIndexed1 || type == PagePixelType::kIndexed8;
}

// The samples know colours, not indexes, so a transparent entry that shares its colour with
// another entry is first moved to a colour of its own, as near to its own as there is.
uint32_t ColorOfEntry(CImagePage* page, uint32_t index) {
  std::vector<PaletteEntry> palette;
  if (Err_Failed(IQV_GetPalette(page, &palette)) || index >= palette.size()) return kPdfwNoColor;
  for (PaletteEntry& entry : palette) entry = PaletteEntry::Rgb(entry.red, entry.green, entry.blue);
  PaletteEntry& key = palette[index];
  const PaletteEntry shared = key;
  for (uint8_t change = 1; std::ranges::count(palette, key) > 1 && change != 0; ++change)
    key.blue = static_cast<uint8_t>(shared.blue ^ change);
  if (key != shared && Err_Failed(IQV_SetPalette(page, palette))) return kPdfwNoColor;
  return key.red | key.green << 8 | key.blue << 16;
}

// What the picture's file marks as transparent.
uint32_t PageColorKey(CImagePage* page) {
  uint32_t key = kImgNoColor;
  PagePixelType type = PagePixelType::kNone;
  if (Err_Failed(IQV_GetTransparentColor(page, &key)) || key == kImgNoColor ||
      Err_Failed(IQV_GetPixelType(page, &type))) {
    return kPdfwNoColor;
  }
  return IsIndexed(type) ? ColorOfEntry(page, key) : key & 0xFFFFFF;
}

// The DCT and JPX coders take blue first; every other filter passes on PDF's order.
bool TakesBlueFirst(const FilterList& filters) {
  return !filters.empty() &&
         (filters[0].kind == FilterKind::kDct || filters[0].kind == FilterKind::kJpx);
}

// The segments before the frame's header lie in the first piece of nearly every file; the whole
// file is read only where they do not.
ErrCode ReadJpegHeader(CStream& jpeg, Bytes* head, JpegHeader* header) {
  constexpr int64_t kUsualHeaderSize = 1 << 17;
  RETURN_IF_FAILED(Strm_ReadRange(jpeg, 0, std::min(jpeg.GetSize(), kUsualHeaderSize), head));
  if (Err_Succeeded(CJpegCodec::ReadHeader(*head, header))) return kOk;
  RETURN_IF_FAILED(Strm_ReadAll(jpeg, head));
  return CJpegCodec::ReadHeader(*head, header);
}

// Decodes the whole of the data a piece at a time, letting each row go, and digests it: whether
// it is sound, as a page decoded from it would be without a warning.
bool IsSoundJpeg(CStream& jpeg, Md5Digest* digest) {
  constexpr int64_t kPiece = 1 << 20;
  const int64_t size = jpeg.GetSize();
  int64_t offset = 0;
  bool read_failed = false;
  CMd5 md5;
  Bytes first, piece;
  const auto next = [&](Bytes& into) -> ByteSpan {
    if (offset >= size || read_failed) return {};
    into.resize(static_cast<size_t>(std::min(kPiece, size - offset)));
    read_failed = Err_Failed(jpeg.ReadAt(into, offset).Code());
    if (read_failed) return {};
    offset += std::ssize(into);
    md5.Update(into);
    return into;
  };
  CJpegCodec codec;
  JpegHeader header;
  if (Err_Failed(codec.PrepareDecode(next(first), &header, [&] { return next(piece); })) ||
      codec.ReadRows([](uint32_t, ByteSpan) { return kOk; }) != kOk) {
    return false;
  }
  while (!next(piece).empty()) {
  }
  *digest = md5.Final();
  return !read_failed;
}

void OrderColors(const FilterList& filters, Bytes& pixels) {
  if (TakesBlueFirst(filters)) return;
  for (size_t i = 0; i < pixels.size(); i += 3) std::swap(pixels[i], pixels[i + 2]);
}

// Codes data into the spill as it is coded.
template <typename Input>
ErrCode StoreCoded(Input&& input, const FilterList& filters, CPdfSpill& spill,
                   PdfCodedData* coded) {
  CPdfSpill::CWriter writer(spill);
  RETURN_IF_FAILED(Flt_EncodeStreamTo(input, writer.Sink(), filters));
  return writer.Finish(coded);
}

}  // namespace

CPdfImage::CPdfImage(ImagePagePtr page, const PdfCompressionOptions& options)
    : page_(std::move(page)), options_(options) {
  IQV_GetPageSize(page_.get(), &width_, &height_);
  stored_width_ = width_;
  stored_height_ = height_;
  shown_ = {1.0 * width_, 1.0 * height_};
  IQV_GetShownSize(page_.get(), &shown_.width, &shown_.height);
}

uint32_t CPdfImage::GetPixel(int32_t x, int32_t y) const {
  uint32_t color = 0;
  return Err_Succeeded(IQV_GetPixel(page_.get(), x, y, &color)) ? color : 0;
}

ErrCode CPdfImage::CountColors(uint32_t* count) const {
  return x_object_ ? kErrWrtImageClosed : IQV_CountColors(page_.get(), nullptr, count);
}

ErrCode CPdfImage::SetStencil(bool on) {
  if (on == stencil_) return kOk;
  if (x_object_) return kErrWrtImageClosed;
  if (mask_ || masked_images_ > 0) return kErrWrtInvalidObjectId;
  if (on) {
    uint32_t count = 0;
    RETURN_IF_FAILED(CountColors(&count));
    if (count > 2) return kErrWrtImageFormat;
  }
  stencil_ = on;
  return kOk;
}

ErrCode CPdfImage::SetMask(CPdfImage* mask) {
  if (x_object_) return kErrWrtImageClosed;
  if (mask) {
    if (mask == this || stencil_) return kErrWrtInvalidArgument;
    if (mask->width_ != width_ || mask->height_ != height_) return kErrWrtImageFormat;
    RETURN_IF_FAILED(mask->SetStencil(true));
    ++mask->masked_images_;
  }
  if (mask_ && --mask_->masked_images_ == 0) mask_->SetStencil(false);
  mask_ = mask;
  return kOk;
}

ErrCode CPdfImage::SetTransparentColor(uint32_t color, PdfClearParts clear) {
  if (x_object_) return kErrWrtImageClosed;
  key_ = color;
  clear_ = clear;
  return kOk;
}

uint32_t CPdfImage::ChooseMethod(PdfSampleLayout layout, bool keyed) const {
  const auto choose = [](uint32_t method, uint32_t automatic) {
    return method == kPdfwMethodAutomatic ? automatic : method;
  };
  if (layout == PdfSampleLayout::kIndexed1) {
    return choose(options_.mono_method, AutomaticMonoMethod(stored_width_, stored_height_));
  }
  if (layout == PdfSampleLayout::kIndexed4 || layout == PdfSampleLayout::kIndexed8) {
    return choose(options_.indexed_method, kPdfwMethodFlate);
  }
  const uint32_t method = choose(options_.color_method, kPdfwMethodDct | kPdfwMethodFlate);
  // A key must meet exact samples.
  const bool unfit =
      keyed || (method & kPdfwMethodDct && std::max(stored_width_, stored_height_) > kMaxJpegSide);
  return unfit && method & kLossyMethods ? uint32_t{kPdfwMethodFlate} : method;
}

FilterList CPdfImage::ChooseFilters(PdfSampleLayout layout, bool keyed) const {
  const uint32_t method = ChooseMethod(layout, keyed);
  FilterList filters;
  for (const auto& [bit, kind] : kMethodFilters) {
    if (!(method & bit)) continue;
    filters.push_back({kind, static_cast<uint32_t>(stored_width_),
                       static_cast<uint32_t>(stored_height_),
                       layout == PdfSampleLayout::kBgr24 ? 3u : 1u,
                       static_cast<int>(options_.quality), options_.jbig2_method});
  }
  if (options_.ascii) filters.push_back({FilterKind::kAscii85});
  return filters;
}

ErrCode CPdfImage::TakeSoftMask(CPdfSpill& spill, CPdfImageXObject::Content* soft_mask) {
  PagePixelType type = PagePixelType::kNone;
  RETURN_IF_FAILED(IQV_GetPixelType(page_.get(), &type));
  // The alpha is the last byte of each pixel, after the gray or the blue, green and red.
  const bool gray = type == PagePixelType::kGrayAlpha16;
  const size_t step = gray ? 2 : 4;
  Bytes alpha;
  alpha.reserve(size_t{1} * stored_width_ * stored_height_);
  ImgRows rows;
  RETURN_IF_FAILED(IQV_LockRows(page_.get(), 0, height_, &rows));
  {
    const CScopeExit unlock([&] { IQV_UnlockRows(page_.get(), &rows); });
    for (int32_t y = 0; y < rows.height; ++y) {
      const uint8_t* pixel = rows.Row(y).data();
      for (int32_t x = 0; x < rows.width; ++x, pixel += step) {
        const bool is_key = key_ < kPdfwNoColor &&
                            (gray ? Wrt_IsGray(key_) && pixel[0] == Wrt_Red(key_)
                                  : pixel[2] == Wrt_Red(key_) && pixel[1] == Wrt_Green(key_) &&
                                        pixel[0] == Wrt_Blue(key_));
        alpha.push_back(is_key ? 0 : pixel[step - 1]);
      }
    }
  }
  // The colours stay as they are, for the mask to lay them over the page.
  RETURN_IF_FAILED(IQV_FillChannel(page_.get(), nullptr, ImgChannel::kAlpha, 255));
  *soft_mask = {
      .width = stored_width_, .height = stored_height_, .layout = PdfSampleLayout::kGray8};
  // Levels of opacity are exact, as a key's samples are.
  soft_mask->filters = ChooseFilters(PdfSampleLayout::kGray8, true);
  return StoreCoded(alpha, soft_mask->filters, spill, &soft_mask->encoded);
}

bool CPdfImage::TakeCodedJpeg(CPdfSpill& spill, CPdfImageXObject::Content* content) const {
  JpegHeader header;
  Bytes head;
  if (!jpeg_ || Err_Failed(ReadJpegHeader(*jpeg_, &head, &header))) return false;
  // Data of another size, depth or colour than the pixels does not stand for them. Its rows are
  // the pixels as they were before the Exif orientation turned them, which the drawing turns back.
  const uint32_t orientation = Codec_JpegExifOrientation(head);
  const bool turned = Codec_TurnsQuarter(orientation);
  const uint32_t across = static_cast<uint32_t>(turned ? height_ : width_);
  const uint32_t down = static_cast<uint32_t>(turned ? width_ : height_);
  const bool is_gray = header.color_space == JpegColorSpace::kGray && header.components == 1;
  const bool is_rgb = (header.color_space == JpegColorSpace::kYCbCr ||
                       header.color_space == JpegColorSpace::kRgb) &&
                      header.components == 3;
  // Inks, which the pixels show as colours, go in as inks.
  const bool is_cmyk = (header.color_space == JpegColorSpace::kCmyk ||
                        header.color_space == JpegColorSpace::kYcck) &&
                       header.components == 4;
  PagePixelType type = PagePixelType::kNone;
  if (header.width != across || header.height != down || header.precision != 8 ||
      (!is_gray && !is_rgb && !is_cmyk) || Err_Failed(IQV_GetPixelType(page_.get(), &type)) ||
      type != (is_gray ? PagePixelType::kGray8 : PagePixelType::kRgb24)) {
    return false;
  }
  const PdfSampleLayout layout = is_gray ? PdfSampleLayout::kGray8 : PdfSampleLayout::kBgr24;
  FilterList filters = ChooseFilters(layout, false);
  if (filters.empty() || filters[0].kind != FilterKind::kDct) return false;
  const FilterList after(filters.begin() + 1, filters.end());
  // A page still in its file has not been decoded: the data must be sound, and what goes in is
  // what was decoded, where the file may change between the two readings.
  uint32_t state = 0;
  const bool pending =
      Err_Succeeded(IQV_GetPageState(page_.get(), &state)) && (state & kImgStatePending);
  CPdfImageXObject::Content taken = {.width = static_cast<int32_t>(across),
                                     .height = static_cast<int32_t>(down),
                                     .layout = is_cmyk ? PdfSampleLayout::kCmyk32 : layout,
                                     .orientation = orientation};
  if (!pending) {
    if (Err_Failed(StoreCoded(*jpeg_, after, spill, &taken.encoded))) return false;
  } else {
    Md5Digest decoded{};
    std::unique_ptr<CStream> again = jpeg_->Clone();
    if (!again || !IsSoundJpeg(*jpeg_, &decoded)) return false;
    CDigestedStream digested(std::move(again));
    if (Err_Failed(StoreCoded(digested, after, spill, &taken.encoded)) ||
        digested.Reading()->reached != digested.GetSize() ||
        digested.Reading()->md5.Final() != decoded) {
      return false;
    }
  }
  taken.filters = std::move(filters);
  *content = std::move(taken);
  return true;
}

ErrCode CPdfImage::TakeFileRows(uint32_t* orientation) {
  *orientation = 1;
  int32_t exif = 1;
  // A mask or a masked picture is drawn over the other's unit square, which stays as it is.
  if (stencil_ || mask_ || masked_images_ > 0 ||
      Err_Failed(IQV_GetPageInt(page_.get(), kPropExifOrientation, &exif)) || exif < 2 ||
      exif > 8) {
    return kOk;
  }
  // Each undoes the fix-ups that decoding made, last first.
  CImagePage* page = page_.get();
  switch (exif) {
    case 2:
      RETURN_IF_FAILED(IQV_FlipPage(page, ImgFlip::kHorizontal));
      break;
    case 3:
      RETURN_IF_FAILED(IQV_RotatePage90(page, ImgTurn::kHalf));
      break;
    case 4:
      RETURN_IF_FAILED(IQV_FlipPage(page, ImgFlip::kVertical));
      break;
    case 5:
      RETURN_IF_FAILED(IQV_RotatePage90(page, ImgTurn::kCounterClockwise));
      RETURN_IF_FAILED(IQV_FlipPage(page, ImgFlip::kVertical));
      break;
    case 6:
      RETURN_IF_FAILED(IQV_RotatePage90(page, ImgTurn::kCounterClockwise));
      break;
    case 7:
      RETURN_IF_FAILED(IQV_RotatePage90(page, ImgTurn::kClockwise));
      RETURN_IF_FAILED(IQV_FlipPage(page, ImgFlip::kVertical));
      break;
    default:
      RETURN_IF_FAILED(IQV_RotatePage90(page, ImgTurn::kClockwise));
      break;
  }
  RETURN_IF_FAILED(IQV_GetPageSize(page, &stored_width_, &stored_height_));
  *orientation = static_cast<uint32_t>(exif);
  return kOk;
}

ErrCode CPdfImage::EncodeRows(CPdfSpill& spill, CPdfImageXObject::Content* content, bool* coded,
                              bool* in_file) {
  *coded = *in_file = false;
  std::unique_ptr<CPageRowSource> probe;
  if (Err_Failed(IQV_OpenPageRows(page_.get(), &probe))) return kOk;
  probe.reset();
  *in_file = true;
  // Rows that decoding turns upright are turned back from the whole picture.
  int32_t exif = 1;
  IQV_GetPageInt(page_.get(), kPropExifOrientation, &exif);
  if (stencil_ || mask_ || masked_images_ > 0 || key_ != kPdfwNoColor || (exif >= 2 && exif <= 8)) {
    return kOk;
  }
  // Alpha is made into a key or a soft mask from all of the pixels.
  PagePixelType type = PagePixelType::kNone;
  RETURN_IF_FAILED(IQV_GetPixelType(page_.get(), &type));
  if (type == PagePixelType::kRgba32 || type == PagePixelType::kGrayAlpha16) return kOk;
  // The key may move an entry of the palette, which the rows then take.
  const uint32_t key = PageColorKey(page_.get());
  CPdfSampleRows rows;
  if (Err_Failed(rows.Open(page_.get()))) return kOk;
  const bool keyed = key < kPdfwNoColor;
  PdfImageSamples samples;
  PdfSampleRules rules{.allow_packed = !keyed,
                       .allow_four_bit_gray = options_.color_method == kPdfwMethodAutomatic};
  // Damaged rows are no rows: the page is decoded whole, with what it shows of the damage.
  if (Err_Failed(rows.Choose(rules, &samples))) return kOk;
  *content = {.width = stored_width_, .height = stored_height_, .layout = samples.layout};
  if (keyed) content->key = KeyOfSamples(key, samples);
  if (keyed && !content->key) {
    rules.allow_packed = true;
    RETURN_IF_FAILED(rows.Choose(rules, &samples));
    content->layout = samples.layout;
  }
  content->palette = std::move(samples.palette);
  content->filters = ChooseFilters(content->layout, keyed);
  const bool swap = content->layout == PdfSampleLayout::kBgr24 && !TakesBlueFirst(content->filters);
  const auto next_row = [&](MutableByteSpan row) -> ErrCode {
    RETURN_IF_FAILED(rows.NextRow(row));
    if (swap) {
      for (size_t i = 0; i + 2 < row.size(); i += 3) std::swap(row[i], row[i + 2]);
    }
    return kOk;
  };
  // Rows that the first reading did not reach may be damaged, and the file may have changed
  // since: the page decoded whole shows it as it is now.
  CPdfSpill::CWriter writer(spill);
  if (Err_Failed(rows.Restart()) ||
      Err_Failed(Flt_EncodeRows(rows.RowSize(), rows.Height(), next_row, writer.Sink(),
                                content->filters)) ||
      Err_Failed(writer.Finish(&content->encoded))) {
    *content = {};
    return kOk;
  }
  key_ = key;
  *coded = true;
  return kOk;
}

ErrCode CPdfImage::Encode(PdfImageSamples& samples, CPdfSpill& spill,
                          CPdfImageXObject::Content* content,
                          std::optional<CPdfImageXObject::Content>* soft_mask) {
  soft_mask->reset();
  if (jpeg_ && key_ == kPdfwNoColor && !stencil_ && !mask_ && masked_images_ == 0 &&
      PageColorKey(page_.get()) == kPdfwNoColor && TakeCodedJpeg(spill, content)) {
    return kOk;
  }
  bool coded = false, in_file = false;
  RETURN_IF_FAILED(EncodeRows(spill, content, &coded, &in_file));
  if (coded) return kOk;
  // A page read from its file is decoded here, and tells what its file showed of damage.
  const ErrCode decoded = in_file ? IQV_DecodePage(page_.get()) : kOk;
  RETURN_IF_FAILED(decoded);
  RETURN_IF_FAILED(EncodeWhole(samples, spill, content, soft_mask));
  return decoded;
}

ErrCode CPdfImage::EncodeWhole(PdfImageSamples& samples, CPdfSpill& spill,
                               CPdfImageXObject::Content* content,
                               std::optional<CPdfImageXObject::Content>* soft_mask) {
  uint32_t orientation = 1;
  RETURN_IF_FAILED(TakeFileRows(&orientation));
  bool partial = false;
  if (clear_ == PdfClearParts::kJoinKey && !stencil_ && !mask_)
    RETURN_IF_FAILED(IQV_HasPartialAlpha(page_.get(), &partial));
  bool keyed = key_ < kPdfwNoColor && !stencil_;
  if (partial) {
    RETURN_IF_FAILED(TakeSoftMask(spill, &soft_mask->emplace()));
    keyed = false;
  } else if (key_ == kPdfwNoColor && !stencil_ && !mask_) {
    // Wholly transparent pixels stay transparent through a key; PDF pictures here have no alpha.
    RETURN_IF_FAILED(IQV_MakeOpaque(page_.get()));
    key_ = PageColorKey(page_.get());
    keyed = key_ < kPdfwNoColor;
  } else if (keyed && clear_ == PdfClearParts::kJoinKey) {
    // A background colour of the file is not what shows through.
    RETURN_IF_FAILED(IQV_SetBackgroundColor(page_.get(), kImgWhite));
    RETURN_IF_FAILED(IQV_MakeOpaque(page_.get()));
    RETURN_IF_FAILED(IQV_PaintTransparent(page_.get(), key_));
  }
  // Colour rows that go to the coder as they are need no copy; the page outlives the coding.
  const bool borrow = TakesBlueFirst(ChooseFilters(PdfSampleLayout::kBgr24, keyed));
  const CScopeExit give_back([&] { samples.borrowed = {}; });
  PdfSampleRules rules{.allow_packed = !keyed,
                       .allow_four_bit_gray = options_.color_method == kPdfwMethodAutomatic,
                       .stencil = stencil_,
                       .borrow_colors = borrow};
  RETURN_IF_FAILED(Wrt_ConvertImagePixels(page_.get(), rules, &samples));
  if (stencil_ && samples.layout != PdfSampleLayout::kIndexed1) return kErrWrtImageFormat;

  *content = {.width = stored_width_,
              .height = stored_height_,
              .layout = samples.layout,
              .stencil = stencil_,
              .orientation = orientation};
  if (keyed) content->key = KeyOfSamples(key_, samples);
  if (keyed && !content->key) {
    // No sample has the key's colour, so nothing is clear: the samples may be packed, and stay
    // exact, as a picture that was to be keyed is.
    rules.allow_packed = true;
    RETURN_IF_FAILED(Wrt_ConvertImagePixels(page_.get(), rules, &samples));
    content->layout = samples.layout;
  }
  if (mask_ && !content->key) content->mask = mask_->x_object_;
  content->palette = std::move(samples.palette);
  content->filters = ChooseFilters(samples.layout, keyed);
  if (samples.layout == PdfSampleLayout::kBgr24) OrderColors(content->filters, samples.data);
  return StoreCoded(samples.Pixels(), content->filters, spill, &content->encoded);
}

void CPdfImage::SetPrepared(CPdfImageXObject& x_object) {
  x_object_ = &x_object;
  page_.reset();
  jpeg_.reset();
}
