#include "imaging/core/files/save_pipeline.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

#include "imaging/core/files/save_options.h"
#include "imaging/core/iqv_page.h"
#include "imaging/core/pixels/colors.h"
#include "imaging/core/pixels/quantizer.h"
#include "imaging/core/pixels/row_packer.h"
#include "imaging/core/pixels/row_unpacker.h"

namespace {

using Kind = SaveConvertRequest::Kind;

// Delivers the rows of one page in the form that the codec asked for.
class CRowSupplier {
 public:
  CRowSupplier(const CImagePage& page, CodecWritePage* target) : page_(page), target_(*target) {}

  ErrCode NextRow(MutableByteSpan row) {
    if (y_ >= page_.Height() || row.size() < target_.RowBytes()) return kErrImgArgument;
    if (!work_) RETURN_IF_FAILED(Start());
    row = row.first(target_.RowBytes());
    if (work_->packer) {
      row.back() = 0;  // the bits that pad a 1-bit row
      work_->unpacker->Unpack(0, y_, work_->pixels);
      work_->packer->Pack(work_->pixels, row);
    } else {
      std::ranges::copy(work_->source->rows.Row(y_), row.begin());
    }
    if (Request(Kind::kSwapRedBlue)) Img_SwapRedBlue(target_.info.pixel_type, row);
    if (++y_ == page_.Height()) work_.reset();
    return kOk;
  }

 private:
  // Lives from the page's first row to its last, so that a long document holds only one.
  struct Work {
    Raster rendering;
    const Raster* source = nullptr;
    std::optional<CRowUnpacker> unpacker;
    std::optional<CRowPacker> packer;
    std::vector<Bgra> pixels;
  };

  std::optional<double> Request(Kind kind) const {
    const auto found = std::ranges::find(target_.requests, kind, &SaveConvertRequest::kind);
    return found == target_.requests.end() ? std::nullopt : std::optional(found->value);
  }

  ErrCode Start() {
    auto work = std::make_unique<Work>();
    RETURN_IF_FAILED(page_.View(&work->rendering, &work->source));
    const PixelFormat& own = work->source->format;
    if (Img_BitsPerPixel(target_.info.pixel_type) == 0) return kErrImgPixelType;
    const bool dither = Request(Kind::kDither).value_or(0) != 0;
    PixelFormat format = PixelFormat::Of(target_.info.pixel_type, own.background_color);
    if (Img_IsIndexed(format.type)) ChoosePalette(*work->source, dither, &format);
    if (format.type != own.type || !std::ranges::equal(format.Colors(), own.Colors()) ||
        !IndexesFit(*work->source) || own.transparent_color != kImgNoColor) {
      work->unpacker.emplace(*work->source);
      work->packer.emplace(format, dither);
      work->pixels.resize(page_.Width());
    }
    work_ = std::move(work);
    return kOk;
  }

  static bool IndexesFit(const Raster& raster) {
    if (raster.format.type != PagePixelType::kIndexed8) return true;
    for (uint32_t y = 0; y < raster.Height(); ++y) {
      if (std::ranges::max(raster.rows.Row(y)) >= raster.format.colors_used) return false;
    }
    return true;
  }

  void ChoosePalette(const Raster& source, bool dither, PixelFormat* format) {
    CodecPageInfo& info = target_.info;
    const uint32_t most = format->colors_used;
    const uint32_t colors = info.colors_used == 0 ? most : std::min(info.colors_used, most);
    if (Request(Kind::kPaletteMode) == SaveConvertRequest::UseGivenPalette().value) {
      return format->SetColors(std::span(info.palette).first(colors));
    }
    const PixelFormat& own = source.format;
    if (Img_IsIndexed(own.type) && own.colors_used <= colors && !own.HasTransparency()) {
      format->SetColors(own.Colors());
    } else {
      format->SetColors(Img_BuildPalette(source, colors, dither));
    }
    info.palette = format->palette;
    info.colors_used = format->type == PagePixelType::kIndexed1 ? most : format->colors_used;
  }

  const CImagePage& page_;
  CodecWritePage& target_;
  std::unique_ptr<Work> work_;
  uint32_t y_ = 0;
};

// The properties of a page that names another format describe the file that it came from, so
// such a page takes the options of the first.
CPropSet ChooseOptions(const CodecDescriptor& codec, const CImagePage& page,
                       const CPropSet& first) {
  const bool own = page.Properties().GetInt<uint32_t>(kPropFormat) == codec.format;
  CPropSet options = own ? page.Properties() : first;
  int32_t x = 0;
  int32_t y = 0;
  IQV_GetPageDpi(&page, &x, &y);
  if (x != 0 || y != 0) {
    options.SetInt(kPropDpiX, x != 0 ? x : y);
    options.SetInt(kPropDpiY, y != 0 ? y : x);
  }
  const CodecImageType type = Img_ChooseImageType(
      codec, page.IsVector() ? PagePixelType::kRgb24 : page.Type(),
      options.GetInt<CodecImageType>(kPropImageType).value_or(CodecImageType::kAutomatic));
  options.SetInt(kPropImageType, type);
  Img_CheckOptions(codec.save_options, &options);
  return options;
}

}  // namespace

ErrCode Img_WritePages(const CodecDescriptor& codec, std::span<const CImagePage* const> pages,
                       CStream& stream, CProgress& progress) {
  const std::unique_ptr<CodecOps> writer = codec.create();
  std::vector<CodecWritePage> targets(pages.size());
  std::deque<CRowSupplier> suppliers;
  for (size_t i = 0; i < pages.size(); ++i) {
    CodecWritePage& target = targets[i];
    target.info = pages[i]->Describe();
    target.info.properties = ChooseOptions(codec, *pages[i], pages[0]->Properties());
    RETURN_IF_FAILED(writer->PrepareWrite(&target));
    target.next_row =
        std::bind_front(&CRowSupplier::NextRow, &suppliers.emplace_back(*pages[i], &target));
  }
  RETURN_IF_FAILED(writer->Write(stream, targets, progress));
  return stream.Flush().Code();
}

namespace {

ErrCode WriteHeldPages(const CodecDescriptor& codec, ImagePagePtr first,
                       const ImgPageSource& source, CStream& stream, CProgress& progress) {
  std::vector<ImagePagePtr> held;
  held.push_back(std::move(first));
  for (ImagePagePtr page;;) {
    RETURN_IF_FAILED(source(&page));
    if (!page) break;
    if (codec.flags & kCodecMultiPage) held.push_back(std::move(page));
  }
  std::vector<const CImagePage*> pages;
  for (const ImagePagePtr& page : held) {
    RETURN_IF_FAILED(page->Decode());
    pages.push_back(page.get());
  }
  return Img_WritePages(codec, pages, stream, progress);
}

}  // namespace

ErrCode Img_WritePagesFrom(const CodecDescriptor& codec, ImagePagePtr first,
                           const ImgPageSource& source, uint32_t expected, CStream& stream,
                           CProgress& progress) {
  if (!(codec.flags & kCodecWritesEach))
    return WriteHeldPages(codec, std::move(first), source, stream, progress);
  const std::unique_ptr<CodecOps> writer = codec.create();
  const CPropSet first_options = first->Properties();
  ImagePagePtr current = std::move(first);
  bool is_first = true;
  CodecWritePage target;
  std::optional<CRowSupplier> supplier;
  const CodecNextPage next = [&](CodecWritePage** page) -> ErrCode {
    *page = nullptr;
    supplier.reset();
    if (!std::exchange(is_first, false)) {
      current.reset();
      RETURN_IF_FAILED(source(&current));
      if (!current) return kOk;
    }
    RETURN_IF_FAILED(current->Decode());
    target = {};
    target.info = current->Describe();
    target.info.properties = ChooseOptions(codec, *current, first_options);
    RETURN_IF_FAILED(writer->PrepareWrite(&target));
    target.next_row = std::bind_front(&CRowSupplier::NextRow, &supplier.emplace(*current, &target));
    *page = &target;
    return kOk;
  };
  RETURN_IF_FAILED(writer->WriteEach(stream, next, expected, progress));
  return stream.Flush().Code();
}
