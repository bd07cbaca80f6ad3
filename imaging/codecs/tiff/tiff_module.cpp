#include "imaging/codecs/tiff/tiff_module.h"

#include "base/scope_exit.h"
#include "imaging/codecs/support/row_loops.h"
#include "imaging/codecs/tiff/container/tiff_file.h"
#include "imaging/codecs/tiff/tiff_options.h"
#include "imaging/codecs/tiff/tiff_page_info.h"
#include "imaging/codecs/tiff/tiff_page_reader.h"
#include "imaging/codecs/tiff/tiff_page_writer.h"

namespace {

CodecMatch Probe(CStream& stream, bool wants_dng) {
  TiffHeader header;
  if (Err_Failed(header.Read(stream))) return CodecMatch::kNone;
  // Claimed so that opening one says why it is refused.
  if (header.big) return wants_dng ? CodecMatch::kNone : CodecMatch::kCertain;
  // A file with the signature whose directory lies beyond its end was cut short: claimed too.
  if (header.first_offset > stream.GetSize()) {
    return header.valid && !wants_dng ? CodecMatch::kCertain : CodecMatch::kNone;
  }
  CodecMatch match = CodecMatch::kCertain;
  CTiffDirectory directory(stream, header.order);
  if (header.first_offset != 0) {
    const bool loaded = Err_Succeeded(directory.Load(header.first_offset));
    const Bytes link = directory.ReadRange(header.first_offset + directory.Size(), 4);
    CByteReader reader(link, header.order);
    if (reader.U32() > stream.GetSize()) match = CodecMatch::kLikely;
    if (!loaded || !reader.Ok()) match = CodecMatch::kWeak;
  }
  if (!header.valid) {
    // Without its signature a file must at least describe a picture.
    const bool plausible =
        match == CodecMatch::kCertain && directory.FindEntry(TiffTag::kImageWidth);
    match = plausible ? CodecMatch::kWeak : CodecMatch::kNone;
  }
  return wants_dng && !directory.FindEntry(TiffTag::kDngVersion) ? CodecMatch::kNone : match;
}

template <uint32_t kFormat>
class CTiffCodec final : public CodecOps {
 public:
  ErrCode Open(CStream& stream, uint32_t* page_count) override {
    const ErrCode loaded = file_.LoadDirectories(stream);
    RETURN_IF_FAILED(loaded);
    *page_count = file_.CountPages();
    return loaded;
  }

  ErrCode GetPageInfo(uint32_t index, CStream& stream, CodecPageInfo* page) override {
    CTiffDirectory directory(stream, file_.Order());
    RETURN_IF_FAILED(LoadPage(index, &directory));
    page->properties.SetInt(kPropFormat, kFormat);
    return Tiff_GetPageInfo(directory, page);
  }

  ErrCode ReadPage(uint32_t index, CStream& stream, CodecPageInfo* page, ConvertRequests* fix_ups,
                   CProgress& progress) override {
    CTiffDirectory directory(stream, file_.Order());
    RETURN_IF_FAILED(LoadPage(index, &directory));
    CTiffDirectory owner(stream, file_.Order());
    const uint32_t owner_offset = file_.GetOwnerOffset(index);
    if (owner_offset != 0) RETURN_IF_FAILED(owner.Load(owner_offset));
    const ErrCode result =
        Tiff_ReadPixels(directory, owner_offset != 0 ? &owner : nullptr, page, progress);
    if (Err_Succeeded(result)) Tiff_AddFixUps(directory, fix_ups);
    return result;
  }

  ErrCode OpenRows(uint32_t index, CStream& stream, ConvertRequests* fix_ups,
                   std::unique_ptr<CPageRowSource>* rows) override {
    CTiffDirectory directory(stream, file_.Order());
    RETURN_IF_FAILED(LoadPage(index, &directory));
    CTiffDirectory owner(stream, file_.Order());
    const uint32_t owner_offset = file_.GetOwnerOffset(index);
    if (owner_offset != 0) RETURN_IF_FAILED(owner.Load(owner_offset));
    RETURN_IF_FAILED(Tiff_OpenRows(directory, owner_offset != 0 ? &owner : nullptr, rows));
    Tiff_AddFixUps(directory, fix_ups);
    return kOk;
  }

  ErrCode PrepareWrite(CodecWritePage* page) override { return Codec_TiffPreparePage(page); }

  ErrCode Write(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress) override {
    return InsertPages(-1, stream, pages, progress);
  }

  // The directories are linked once every page is written.
  ErrCode WriteEach(CStream& stream, const CodecNextPage& next, uint32_t,
                    CProgress& progress) override {
    RETURN_IF_FAILED(file_.LoadForEditing(stream));
    for (;;) {
      CodecWritePage* page = nullptr;
      RETURN_IF_FAILED(next(&page));
      if (!page) break;
      RETURN_IF_FAILED(Codec_WithRowProgress({page, 1}, progress, [&] {
        uint32_t offset = 0;
        RETURN_IF_FAILED(Tiff_WritePage(stream, file_.Order(), *page, progress, &offset));
        return file_.Append(stream, offset);
      }));
    }
    return file_.UpdateLinks(stream);
  }

  ErrCode InsertPages(int32_t index, CStream& stream, std::span<CodecWritePage> pages,
                      CProgress& progress) override {
    RETURN_IF_FAILED(file_.LoadForEditing(stream));
    const auto old_count = static_cast<int32_t>(file_.CountPages());
    // Until the links are written, cutting off the new bytes restores the file.
    CScopeExit undo([&, size = stream.GetSize()] {
      stream.SetSize(size);
      file_.LoadDirectories(stream);
    });
    RETURN_IF_FAILED(Codec_WithRowProgress(pages, progress, [&] {
      for (CodecWritePage& page : pages) {
        uint32_t offset = 0;
        RETURN_IF_FAILED(Tiff_WritePage(stream, file_.Order(), page, progress, &offset));
        RETURN_IF_FAILED(file_.Append(stream, offset));
      }
      return kOk;
    }));
    if (index >= 0 && index < old_count) RETURN_IF_FAILED(file_.Move(old_count, -1, index));
    undo.Dismiss();
    return file_.UpdateLinks(stream);
  }

  ErrCode RemovePages(int32_t first, int32_t count, CStream& stream, CProgress&) override {
    RETURN_IF_FAILED(file_.LoadForEditing(stream));
    RETURN_IF_FAILED(file_.Remove(first, count));
    return file_.UpdateLinks(stream);
  }

  ErrCode MovePages(int32_t first, int32_t count, int32_t destination, CStream& stream) override {
    RETURN_IF_FAILED(file_.LoadForEditing(stream));
    RETURN_IF_FAILED(file_.Move(first, count, destination));
    return file_.UpdateLinks(stream);
  }

 private:
  ErrCode LoadPage(uint32_t index, CTiffDirectory* directory) const {
    return index < file_.CountPages() ? directory->Load(file_.GetOffset(index))
                                      : kErrTiffPageNumber;
  }

  CTiffFile file_;
};

}  // namespace

CodecDescriptor Codec_DescribeDng() {
  return {
      .format = kFormatDng,
      .display_name = W("DNG - Digital Negative File Format"),
      .filter = W("*.dng"),
      .short_name = W("DNG Files"),
      .mime_type = W("image/dng"),
      .flags = kCodecReadsPages,
      .page_properties = Codec_DngPageProperties(),
      .probe = [](CStream& stream) { return Probe(stream, true); },
      .create = Codec_Create<CTiffCodec<kFormatDng>>,
  };
}

CodecDescriptor Codec_DescribeTiff() {
  using enum CodecImageType;
  using Pixels = PagePixelType;
  return {
      .format = kFormatTiff,
      .display_name = W("TIFF - Tag Image File Format"),
      .filter = W("*.tif;*.tiff"),
      .short_name = W("TIFF Files"),
      .mime_type = W("image/tiff"),
      .flags = kCodecReadsPages | kCodecWrites | kCodecMultiPage | kCodecInsertsPages |
               kCodecRemovesPages | kCodecMovesPages | kCodecWritesEach,
      .automatic_types = {{Pixels::kIndexed1, kBlackWhite},
                          {Pixels::kIndexed8, kIndexed8},
                          {Pixels::kGray8, kGray8},
                          {Pixels::kGrayAlpha16, kGrayAlpha8},
                          {Pixels::kRgb24, kRgb8},
                          {Pixels::kRgba32, kRgba8}},
      .substitute_types = {{kIndexed1, kIndexed4},
                           {kIndexed2, kIndexed4},
                           {kIndexed3, kIndexed4},
                           {kIndexed5, kIndexed8},
                           {kIndexed6, kIndexed8},
                           {kIndexed7, kIndexed8},
                           {kGray12, kGray8},
                           {kGray16, kGray8},
                           {kGrayAlpha12, kGrayAlpha8},
                           {kGrayAlpha16, kGrayAlpha8},
                           {kRgba12, kRgba8},
                           {kRgba16, kRgba8},
                           {kRgba5551, kRgba8}},
      .default_type = kRgb8,
      .save_options = Codec_TiffSaveOptions(),
      .page_properties = Codec_TiffPageProperties(),
      .probe = [](CStream& stream) { return Probe(stream, false); },
      .create = Codec_Create<CTiffCodec<kFormatTiff>>,
  };
}
