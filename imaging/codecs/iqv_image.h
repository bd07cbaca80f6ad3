#pragma once

// Images (the pages of one file) and the list of file formats.

#include "imaging/core/codec.h"
#include "imaging/core/iqv_page.h"

// A list of pages that are decoded when they are needed. Taking or freeing a page leaves every
// index as it is; a page that came from the file is read anew when it is asked for again.
class CImage;

// Frees the image and the pages that it still owns. Null is ignored.
ErrCode IQV_ReleaseImage(CImage* image);

struct ImageDeleter {
  void operator()(CImage* image) const { IQV_ReleaseImage(image); }
};
using ImagePtr = std::unique_ptr<CImage, ImageDeleter>;

inline constexpr int32_t kImgAppend = -1;

ErrCode IQV_CreateImage(ImagePtr* image);
ErrCode IQV_CheckImage(const CImage* image);
// For the pages that have no callback of their own. An empty callback removes it.
ErrCode IQV_SetImageProgress(CImage* image, ProgressCallback callback);

// The content decides the format. The image must be empty, and keeps the file open; a block of
// memory must outlive it. Here and when pages are decoded, a warning means damaged but usable.
ErrCode IQV_OpenImageFile(CImage* image, WStringView path);
ErrCode IQV_OpenImageMemory(CImage* image, ByteSpan data);

ErrCode IQV_GetPageCount(const CImage* image, int32_t* count);
// The page as it is, decoded or not; it stays the image's.
ErrCode IQV_PeekPage(CImage* image, int32_t index, CImagePage** page);
ErrCode IQV_GetPageIndex(const CImage* image, const CImagePage* page, int32_t* index);
ErrCode IQV_LoadPage(CImage* image, int32_t index);
// Decodes the page and takes it out of the image.
ErrCode IQV_GetPage(CImage* image, int32_t index, ImagePagePtr* page);
// The page stays the caller's when this fails.
ErrCode IQV_InsertPage(CImage* image, int32_t index, ImagePagePtr&& page);
ErrCode IQV_FreePageAt(CImage* image, int32_t index);

// Open, decode and take one page in one call.
ErrCode IQV_LoadPageFromFile(WStringView path, int32_t index, ImagePagePtr* page);
ErrCode IQV_LoadPageFromMemory(ByteSpan data, ImagePagePtr* page);

// The first page's kPropFormat names the format, and each page's properties are its options. An
// option that is missing or does not suit the format takes its default; the kPropImageType
// kAutomatic follows the page's pixels. A format for single pictures gets only the first page.
// An existing file is replaced once the new one is complete. The stream must be empty. A warning
// from the format, such as pages left out of a file that would pass the size that the format
// holds, comes back once the file is complete, and the file is kept.
ErrCode IQV_SaveImageToFile(CImage* image, WStringView path);
ErrCode IQV_SaveImageToStream(CImage* image, CStream& stream);
// The same for pages that come one at a time: `first`, then those that `next` gives until it gives
// null, `expected` pages in all as far as the caller knows. A format that writes its pages one by
// one lets each go once it is written, so that a file of many large pages takes the memory of one;
// the others get them all at once, and a format for single pictures the first. Every page is taken
// from `next` unless the writing fails, or a warning of ErrCommon::kTooLarge says that the file
// ended before the page taken last, and that the pages after it were not asked for.
using ImagePageSource = std::function<ErrCode(ImagePagePtr* page)>;
ErrCode IQV_SavePagesToStream(ImagePagePtr first, const ImagePageSource& next, uint32_t expected,
                              CStream& stream, ProgressCallback progress = {});
// Whether a page of that size and pixels can be saved in the format, and with the options, that
// `format`'s properties name, as far as that shows without its pixels: a failure is what the save
// would give before it wrote anything, such as the refusal of a size that the format cannot hold.
ErrCode IQV_CheckPageFits(const CImagePage* format, int32_t width, int32_t height,
                          PagePixelType pixels);

// An index out of range gives kErrImgArgument, an empty text or an empty list.
int32_t IQV_GetCodecCount();
ErrCode IQV_GetCodecFormatId(int32_t index, uint32_t* format);
// kCodecWrites, kCodecMultiPage and the others of codec.h.
ErrCode IQV_GetCodecFlags(int32_t index, uint32_t* flags);
WStringView IQV_GetCodecName(int32_t index);
// Patterns such as "*.jpg;*.jpeg".
WStringView IQV_GetCodecFilter(int32_t index);
std::span<const CodecOptionDesc> IQV_GetCodecOptions(int32_t index, CodecOptionKind kind);
