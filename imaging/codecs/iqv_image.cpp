#include "imaging/codecs/iqv_image.h"

#include "base/io/file_stream.h"
#include "base/io/mem_stream.h"
#include "base/io/replacing_file.h"
#include "imaging/codecs/all_codecs.h"
#include "imaging/core/files/image.h"
#include "imaging/core/files/save_pipeline.h"

namespace {

const CodecDescriptor* CodecAt(int32_t index) {
  const std::span<const CodecDescriptor> codecs = Codec_Registry().Codecs();
  return static_cast<size_t>(index) < codecs.size() ? &codecs[index] : nullptr;
}

template <typename Open>
ErrCode LoadOnePage(int32_t index, ImagePagePtr* page, Open open) {
  return Img_Call(page, [&] {
    CImage image;
    const ErrCode opened = open(&image);
    RETURN_IF_FAILED(opened);
    const ErrCode taken = IQV_GetPage(&image, index, page);
    return taken != kOk ? taken : opened;
  });
}

}  // namespace

ErrCode IQV_CreateImage(ImagePtr* image) {
  return Img_Call(image, [&] {
    image->reset(new CImage);
    return kOk;
  });
}

ErrCode IQV_ReleaseImage(CImage* image) {
  delete image;
  return kOk;
}

ErrCode IQV_CheckImage(const CImage* image) { return image ? kOk : kErrImgArgument; }

ErrCode IQV_SetImageProgress(CImage* image, ProgressCallback callback) {
  RETURN_IF_FAILED(IQV_CheckImage(image));
  image->SetProgress(std::move(callback));
  return kOk;
}

ErrCode IQV_OpenImageFile(CImage* image, WStringView path) {
  return Img_Call(image, [&] {
    if (!image->IsEmpty()) return kErrImgNotEmpty;
    auto file = std::make_unique<CFileStream>();
    RETURN_IF_FAILED(file->OpenForReading(path));
    return image->Open(std::move(file), Codec_Registry(), path);
  });
}

ErrCode IQV_OpenImageMemory(CImage* image, ByteSpan data) {
  return Img_Call(image, [&] {
    if (!image->IsEmpty()) return kErrImgNotEmpty;
    return image->Open(std::make_unique<CMemStream>(data), Codec_Registry());
  });
}

ErrCode IQV_GetPageCount(const CImage* image, int32_t* count) {
  RETURN_IF_FAILED(IQV_CheckImage(image));
  *count = static_cast<int32_t>(image->PageCount());
  return kOk;
}

ErrCode IQV_PeekPage(CImage* image, int32_t index, CImagePage** page) {
  return Img_Call(image, [&] { return image->Peek(static_cast<size_t>(index), page); });
}

ErrCode IQV_GetPageIndex(const CImage* image, const CImagePage* page, int32_t* index) {
  const std::optional<size_t> found = image ? image->IndexOf(page) : std::nullopt;
  if (!found) return kErrImgArgument;
  *index = static_cast<int32_t>(*found);
  return kOk;
}

ErrCode IQV_LoadPage(CImage* image, int32_t index) {
  CImagePage* page = nullptr;
  RETURN_IF_FAILED(IQV_PeekPage(image, index, &page));
  return IQV_DecodePage(page);
}

ErrCode IQV_GetPage(CImage* image, int32_t index, ImagePagePtr* page) {
  return Img_Call(image, [&] { return image->Take(static_cast<size_t>(index), page); });
}

ErrCode IQV_InsertPage(CImage* image, int32_t index, ImagePagePtr&& page) {
  RETURN_IF_FAILED(IQV_CheckPage(page.get()));
  return Img_Call(image, [&] {
    return image->Insert(index == kImgAppend ? image->PageCount() : static_cast<size_t>(index),
                         std::move(page));
  });
}

ErrCode IQV_FreePageAt(CImage* image, int32_t index) {
  return Img_Call(image, [&] { return image->Free(static_cast<size_t>(index)); });
}

ErrCode IQV_LoadPageFromFile(WStringView path, int32_t index, ImagePagePtr* page) {
  return LoadOnePage(index, page, [&](CImage* image) { return IQV_OpenImageFile(image, path); });
}

ErrCode IQV_LoadPageFromMemory(ByteSpan data, ImagePagePtr* page) {
  return LoadOnePage(0, page, [&](CImage* image) { return IQV_OpenImageMemory(image, data); });
}

ErrCode IQV_SaveImageToFile(CImage* image, WStringView path) {
  if (path.empty()) return kErrImgArgument;
  return Img_Call(image, [&] {
    CReplacingFile file;
    RETURN_IF_FAILED(file.Open(path));
    const ErrCode saved = image->Save(file.Stream(), Codec_Registry());
    RETURN_IF_FAILED(saved);
    RETURN_IF_FAILED(file.Commit());
    return saved;
  });
}

ErrCode IQV_SaveImageToStream(CImage* image, CStream& stream) {
  return Img_Call(image, [&] { return image->Save(stream, Codec_Registry()); });
}

ErrCode IQV_SavePagesToStream(ImagePagePtr first, const ImagePageSource& next, uint32_t expected,
                              CStream& stream, ProgressCallback progress) {
  RETURN_IF_FAILED(IQV_CheckPage(first.get()));
  const auto format = first->Properties().GetInt<uint32_t>(kPropFormat).value_or(0);
  const CodecDescriptor* codec = Codec_Registry().Find(format);
  if (!codec) return kErrImgFormatId;
  if (!(codec->flags & kCodecWrites)) return kErrImgNotWritable;
  return Img_Call(&stream, [&] {
    CProgress steps(std::move(progress));
    return Img_WritePagesFrom(*codec, std::move(first), next, expected, stream, steps);
  });
}

ErrCode IQV_CheckPageFits(const CImagePage* format, int32_t width, int32_t height,
                          PagePixelType pixels) {
  if (width <= 0 || height <= 0) return kErrImgArgument;
  return Img_Call(format, [&] {
    const CPropSet& options = format->Properties();
    const CodecDescriptor* codec =
        Codec_Registry().Find(options.GetInt<uint32_t>(kPropFormat).value_or(0));
    if (!codec) return kErrImgFormatId;
    if (!(codec->flags & kCodecWrites)) return kErrImgNotWritable;
    return Img_CheckPageFits(*codec, options, static_cast<uint32_t>(width),
                             static_cast<uint32_t>(height), pixels);
  });
}

int32_t IQV_GetCodecCount() { return static_cast<int32_t>(Codec_Registry().Codecs().size()); }

ErrCode IQV_GetCodecFormatId(int32_t index, uint32_t* format) {
  if (!CodecAt(index)) return kErrImgArgument;
  *format = CodecAt(index)->format;
  return kOk;
}

ErrCode IQV_GetCodecFlags(int32_t index, uint32_t* flags) {
  if (!CodecAt(index)) return kErrImgArgument;
  *flags = CodecAt(index)->flags;
  return kOk;
}

WStringView IQV_GetCodecName(int32_t index) {
  return CodecAt(index) ? CodecAt(index)->display_name : WStringView();
}

WStringView IQV_GetCodecFilter(int32_t index) {
  return CodecAt(index) ? CodecAt(index)->filter : WStringView();
}

std::span<const CodecOptionDesc> IQV_GetCodecOptions(int32_t index, CodecOptionKind kind) {
  const CodecDescriptor* codec = CodecAt(index);
  if (!codec) return {};
  return kind == CodecOptionKind::kSave ? codec->save_options : codec->page_properties;
}
