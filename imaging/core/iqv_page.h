#pragma once

// Pages and their pixels. Files are in imaging/codecs/iqv_image.h, drawing in iqv_gdi.h.
//
// A null page gives kErrImgArgument and a null rectangle means the whole page. A call that needs
// pixels decodes a pending page, and one that changes pixels turns a vector page into kRgb24.
// A page is used by one thread at a time.

#include "base/crypto/md5.h"
#include "base/progress.h"
#include "imaging/core/iqv_types.h"
#include "imaging/core/page_row_source.h"
#include "imaging/core/prop_set.h"

// --- Life ---

// An indexed page gets a gray palette, from black to white.
ErrCode IQV_CreatePage(int32_t width, int32_t height, PagePixelType type, uint32_t fill,
                       ImagePagePtr* page);
// A pending page whose rows `rows` gives from the top: a save that can convert them one by one
// takes them as they come, and anything else decodes the page whole from them. An indexed page
// takes `palette`.
ErrCode IQV_CreateRowPage(int32_t width, int32_t height, PagePixelType type,
                          std::span<const PaletteEntry> palette,
                          std::unique_ptr<CPageRowSource> rows, ImagePagePtr* page);
// Copies the bits. Data that ends early gives a page and a warning.
ErrCode IQV_CreatePageFromBits(const ImgBits& bits, ImagePagePtr* page);
// With the properties. A vector page is copied only whole.
ErrCode IQV_CopyPage(CImagePage* page, ImagePagePtr* copy, const ImgRect* area = nullptr);
// A pending copy of a page still in its file, which reads the rows from there again each time
// they are asked for, where its format stores them from the top; kErrImgNotDecoded otherwise. The
// file must stay open while the copy is read; the copy decodes itself whole for any other use.
ErrCode IQV_CopyPageRows(CImagePage* page, ImagePagePtr* copy);
// The rows of such a copy from the top, read anew; kErrImgNotDecoded for any other page.
ErrCode IQV_OpenPageRows(CImagePage* page, std::unique_ptr<CPageRowSource>* rows);
ErrCode IQV_CheckPage(const CImagePage* page);
ErrCode IQV_GetPageState(const CImagePage* page, uint32_t* state);
// A warning says that the file was damaged; the page holds what could be read.
ErrCode IQV_DecodePage(CImagePage* page);
// Called while the page is decoded or written. An empty callback removes it.
ErrCode IQV_SetPageProgress(CImagePage* page, ProgressCallback callback);

// --- Description ---

// Either output may be null.
ErrCode IQV_GetPageSize(const CImagePage* page, int32_t* width, int32_t* height);
// 0 where the page has no resolution.
ErrCode IQV_GetPageDpi(const CImagePage* page, int32_t* x, int32_t* y);
// The proportions of the picture as it is meant to be seen, in pixels across: a page still in its
// file is turned as decoding will turn it, and one whose resolution differs across and down is as
// tall as its size in inches makes it.
ErrCode IQV_GetShownSize(const CImagePage* page, double* width, double* height);
// A digest in the form in which a codec keeps that of the data that it decoded a page from, the
// page's kPropDataDigest.
WString IQV_DigestText(const Md5Digest& digest);
ErrCode IQV_GetPixelType(const CImagePage* page, PagePixelType* type);
// kImgNoColor when there is none.
ErrCode IQV_GetBackgroundColor(const CImagePage* page, uint32_t* color);
ErrCode IQV_SetBackgroundColor(CImagePage* page, uint32_t color);
// The colour that a file marks as transparent, or for an indexed page its index; kImgNoColor when
// there is none.
ErrCode IQV_GetTransparentColor(CImagePage* page, uint32_t* color);

// --- Properties (the keys are in image_types.h) ---

// kErrImgNoProperty, with the output untouched, for a missing key or a value of another type.
ErrCode IQV_GetPageInt(const CImagePage* page, uint32_t key, int32_t* value);
ErrCode IQV_GetPageDouble(const CImagePage* page, uint32_t key, double* value);
ErrCode IQV_GetPageString(const CImagePage* page, uint32_t key, WString* value);
ErrCode IQV_SetPageInt(CImagePage* page, uint32_t key, int32_t value);
ErrCode IQV_SetPageDouble(CImagePage* page, uint32_t key, double value);
ErrCode IQV_SetPageString(CImagePage* page, uint32_t key, WStringView value);
// In the order of their keys.
ErrCode IQV_GetPagePropertyCount(const CImagePage* page, uint32_t* count);
ErrCode IQV_GetPagePropertyAt(const CImagePage* page, uint32_t index, uint32_t* key,
                              ImgPropertyType* type);
// Adds the source's properties, replacing those with the same keys.
ErrCode IQV_CopyPageProperties(CImagePage* page, const CImagePage* source);
ErrCode IQV_ClearPageProperties(CImagePage* page);

// --- Pixels and palettes ---

ErrCode IQV_LockRows(CImagePage* page, int32_t first_row, int32_t count, ImgRows* rows);
ErrCode IQV_UnlockRows(CImagePage* page, ImgRows* rows);
// The alpha is 0 on a page that has none.
ErrCode IQV_GetPixel(CImagePage* page, int32_t x, int32_t y, uint32_t* color);
// For indexed pages and kGray8.
ErrCode IQV_GetPixelIndex(CImagePage* page, int32_t x, int32_t y, uint32_t* index);
// A gray page has the 256 grays, a colour page no entries.
ErrCode IQV_GetPalette(CImagePage* page, std::vector<PaletteEntry>* entries);
ErrCode IQV_GetPaletteEntry(CImagePage* page, uint32_t index, uint32_t* color);
// Has no effect on a gray page.
ErrCode IQV_SetPalette(CImagePage* page, std::span<const PaletteEntry> entries);
// Drops the entries of a kIndexed8 palette that no pixel uses.
ErrCode IQV_CompactPalette(CImagePage* page);
// Distinct colours, whatever their alpha.
ErrCode IQV_CountColors(CImagePage* page, const ImgRect* area, uint32_t* count);
// The colours of the whole page, counted until there are more than `most`: at most most + 1. A page
// whose rows come from a source gives them up for the count, read one by one, and stays pending
// without them; another page is decoded.
ErrCode IQV_CountColorsUpTo(CImagePage* page, uint32_t most, uint32_t* count);
// Judges an indexed page by its palette and any other by its pixels.
ErrCode IQV_IsPageGray(CImagePage* page, bool* gray);
// Whether a pixel of the page is neither wholly clear nor wholly opaque, which a colour key
// cannot show.
ErrCode IQV_HasPartialAlpha(CImagePage* page, bool* partial);

// --- Colours ---

// Alpha that the new type cannot hold is blended onto the background (white when there is none);
// a transparent colour becomes alpha where it can, and stays a transparent colour (with an entry
// of its own in a palette) where it cannot. kIndexed1 is black and white by a threshold.
ErrCode IQV_ConvertPage(CImagePage* page, PagePixelType type);
// Gives kIndexed1 for up to 2 colours and kIndexed8 for up to 256, or for 2 and a transparent
// colour. An empty palette asks for the
// best one.
ErrCode IQV_ReduceColors(CImagePage* page, uint32_t colors, std::span<const PaletteEntry> palette,
                         bool dither);
// Blends onto the background and makes every pixel opaque; the pixel type stays.
ErrCode IQV_FlattenAlpha(CImagePage* page);
// Gives a page with alpha the type without it: wholly transparent pixels become its transparent
// colour, one that no other pixel has, and the rest is blended onto the background.
ErrCode IQV_MakeOpaque(CImagePage* page);
// Paints the pixels of the page's transparent colour in `color` (0x00BBGGRR) and drops the
// transparent colour. A gray page becomes kRgb24 when the colour is not a gray; pages with alpha
// and vector pages stay as they are.
ErrCode IQV_PaintTransparent(CImagePage* page, uint32_t color);
// Percentages from -100 to 100, where 0 changes nothing and less is darker or flatter.
ErrCode IQV_AdjustColors(CImagePage* page, double brightness, double contrast, double gamma,
                         const ImgRect* area);
// These two give kErrImgPixelType for a channel that a page lacks. CopyChannel covers the area
// that both pages have.
ErrCode IQV_FillChannel(CImagePage* page, const ImgRect* area, ImgChannel channel, uint8_t value);
ErrCode IQV_CopyChannel(CImagePage* page, ImgChannel channel, CImagePage* source,
                        ImgChannel source_channel);

// --- Geometry ---

ErrCode IQV_CropPage(CImagePage* page, const ImgRect& area);
ErrCode IQV_FlipPage(CImagePage* page, ImgFlip direction);
ErrCode IQV_RotatePage90(CImagePage* page, ImgTurn turn);
// Counter-clockwise. The page grows to the bounding box, whose corners take the background, with
// its alpha. An indexed page becomes gray or colour.
ErrCode IQV_RotatePage(CImagePage* page, double degrees, uint32_t background, ImgResample method);
// kLinear keeps every pixel type; the others turn an indexed page into gray or colour. A vector
// page only takes the new size. The resolution properties stay as they are.
ErrCode IQV_ResizePage(CImagePage* page, int32_t width, int32_t height, ImgResample method);
// kOk when the method keeps this type; else stores the type to convert to and gives
// kWarnImgConversionNeeded.
ErrCode IQV_ResizePage(PagePixelType* type, ImgResample method);

// --- From page to page; the pixel types may differ, and both pages cut the area ---

ErrCode IQV_BlitPage(CImagePage* page, const ImgRect* area, CImagePage* source, int32_t source_x,
                     int32_t source_y, ImgBlit mode);
ErrCode IQV_StretchBlitPage(CImagePage* page, const ImgRect* area, CImagePage* source,
                            const ImgRect* source_area, ImgResample method);
// Lays the whole source over the page by its alpha, with its top left corner at (x, y).
ErrCode IQV_CompositePage(CImagePage* page, CImagePage* source, int32_t x = 0, int32_t y = 0);
