#pragma once

// Text and images out of an open document, and the merging of its fonts.

#include <array>
#include <functional>

#include "imaging/core/iqv_types.h"
#include "pdf/edit/pdfe.h"

// a, b, c, d, e, f.
using PlacementMatrix = std::array<double, 6>;
inline constexpr PlacementMatrix kIdentityPlacement = {1, 0, 0, 1, 0, 0};

// Where a font's characters come from.
enum class TextEncodingOrigin { kNone = -1, kToUnicode = 0, kEncoding = 1, kProgram = 2 };
enum class TextFontClass { kNone = 0, kTrueType = 1, kType1 = 2, kType3 = 3 };

// Bits of a font descriptor's Flags.
inline constexpr uint32_t kTextFontFixedPitch = 0x01;
inline constexpr uint32_t kTextFontSerif = 0x02;
inline constexpr uint32_t kTextFontScript = 0x08;
inline constexpr uint32_t kTextFontItalic = 0x40;
inline constexpr uint32_t kTextFontAllCaps = 0x10000;
inline constexpr uint32_t kTextFontSmallCaps = 0x20000;
inline constexpr uint32_t kTextFontForceBold = 0x40000;

struct TextFontInfoRecord {
  uint32_t flags = 0;
  TextEncodingOrigin origin = TextEncodingOrigin::kNone;
  TextFontClass font_class = TextFontClass::kNone;
  double italic_angle = 0;
  double ascent = 1000;
  double descent = 0;
  // The advance of the font's space, in thousandths of the size of TextItemRecord::font_size; 0
  // where the font has no space of one byte.
  double space_width = 0;
};

// What one text-showing operator drew. Reuse a record, and its buffers are reused.
struct TextItemRecord {
  // A code without a mapping stands for itself; the letters of a ligature share its advance.
  WString text;
  // Where each unit of the text starts along the baseline, before the matrix; then the end.
  std::vector<double> positions;
  // The TJ number in front of each unit, in thousandths; positive moves back along the baseline.
  std::vector<double> adjustments;
  // The character and word spacing after each unit's glyph, as the TJ number that would move the
  // text as far: so a glyph's drawn end is the next unit's position plus both, in thousandths.
  std::vector<double> spacings;
  // Whether each unit begins a glyph: not so for the second letter of a ligature, nor for the
  // letters of a replacement text after its first.
  std::vector<bool> starts_glyph;
  // Of text in a vertical font, it turns the baseline to run down the column, through its middle.
  PlacementMatrix matrix = kIdentityPlacement;
  bool vertical = false;  // written top to bottom, in a vertical font
  // A text object before it, or its own, changes the matrix with cm, which is not applied there,
  // and so the text may be drawn elsewhere than the matrix says.
  bool moved_in_text = false;
  uint32_t font = 0;
  // The size at which the glyphs are drawn, which the numbers in thousandths are of: that of Tf,
  // unless a Type 3 font's matrix draws its glyphs far smaller or larger than an em of it.
  double font_size = 0;
  double character_spacing = 0;
  double word_spacing = 0;
  double horizontal_scaling = 100;
  double leading = 0;
  double rise = 0;
  uint32_t fill_color = 0;  // 0x00BBGGRR
  uint32_t stroke_color = 0;
  int rendering_mode = 0;
};

// Flags of PDFE_GetTextItem.
inline constexpr uint32_t kTextItemRawCodes = 1;
inline constexpr uint32_t kTextItemNoRise = 2;
inline constexpr uint32_t kTextItemNoRotation = 4;  // the matrix leaves out the page's Rotate
// The text and the matrix alone: positions, adjustments and spacings are left empty.
inline constexpr uint32_t kTextItemTextOnly = 8;
// The matrix and the style alone: the text too is left empty.
inline constexpr uint32_t kTextItemMatrixOnly = 16;

// Lists the fonts of all pages. The calls after it give kErrEditCallSequence without it.
ErrCode PDFE_BeginTextExtraction(CPdfEditDocument* document);
ErrCode PDFE_EndTextExtraction(CPdfEditDocument* document);
ErrCode PDFE_GetTextFontCount(CPdfEditDocument* document, uint32_t* count);
// Without a subset tag and without the style, which is the "family": "Bold", "Italic" and so on.
ErrCode PDFE_GetTextFontName(CPdfEditDocument* document, uint32_t index, WString* name);
ErrCode PDFE_GetTextFontFamily(CPdfEditDocument* document, uint32_t index, WString* style);
ErrCode PDFE_GetTextFontInfo(CPdfEditDocument* document, uint32_t index, TextFontInfoRecord* info);
// Flags of PDFE_ExtractPageText: the text of the page's content alone, without that of the
// appearances of its annotations.
inline constexpr uint32_t kPageTextContentOnly = 1;
// Replaces the items: those of the page's content, then those that the appearances of its
// annotations show, as a viewer draws them over it, unless kPageTextContentOnly. A failure leaves
// what could be read of the page. A page that was read to its end gives a warning. When a content
// stream or a form that the page draws cannot be decoded, the items are those of the rest, and the
// failure is returned.
ErrCode PDFE_ExtractPageText(CPdfEditDocument* document, uint32_t page, uint32_t flags = 0);
ErrCode PDFE_GetTextItemCount(CPdfEditDocument* document, uint32_t* count);
ErrCode PDFE_GetTextItem(CPdfEditDocument* document, uint32_t index, TextItemRecord* item,
                         uint32_t flags = 0);

// kWarnEditNoImages when the page was scanned by this call and draws none, and
// kWarnEditInlinePicturesOnly when it draws pictures only inline, which are not listed. The
// pictures of its content come first, those that Type3 glyphs and the cells of tiling patterns
// draw among them, and then those of the appearances of its annotations.
// When a content stream or a form that the page draws cannot be decoded, the count is that of the
// rest, and the failure is returned.
ErrCode PDFE_GetPageImageCount(CPdfEditDocument* document, uint32_t page, uint32_t* count);
// The matrix maps the unit square onto the page as it is shown. The id is -1 when there is none.
// `is_repeat`, when given, tells a drawing that repeats the one before it in another cell of the
// tiling pattern that one fill paints.
ErrCode PDFE_GetPageImage(CPdfEditDocument* document, uint32_t page, uint32_t index, int32_t* id,
                          PlacementMatrix* matrix, bool* is_repeat = nullptr);
// An image whose data ends early comes with white rows and a warning.
ErrCode PDFE_GetImage(CPdfEditDocument* document, int32_t id, ImagePagePtr* image);
// Gets kOk, or the warning of an image whose data ends early, once its last row is decoded.
using PdfImageRowsDone = std::function<void(ErrCode)>;
// The same image as a pending page whose rows are decoded as a save reads them, so that a picture
// written row by row is never held whole. It fails as PDFE_GetImage does when the image cannot be
// decoded at all. The page must be used up or let go before the document is closed.
ErrCode PDFE_OpenImageRows(CPdfEditDocument* document, int32_t id, PdfImageRowsDone done,
                           ImagePagePtr* image);
// The size and pixel type that PDFE_GetImage would give, from the image's dictionary alone, so
// that a picture can be judged before it is decoded. Data that declares a size of its own, as
// JPEG 2000 data does, may differ.
ErrCode PDFE_GetImageShape(CPdfEditDocument* document, int32_t id, int32_t* width, int32_t* height,
                           PagePixelType* pixels);
// The number of the image's object in the file, which stays with it when the file is opened again;
// 0 for an image that has none.
ErrCode PDFE_GetImageObjectNumber(CPdfEditDocument* document, int32_t id, uint32_t* number);
// The id of the image whose object in the file has that number: kErrEditImageNumber when it holds
// no image.
ErrCode PDFE_FindImageByObjectNumber(CPdfEditDocument* document, uint32_t number, int32_t* id);
ErrCode PDFE_ReleasePageImages(CPdfEditDocument* document, uint32_t page);
// The ids are valid until then.
ErrCode PDFE_ReleaseImageList(CPdfEditDocument* document);

// A thumbnail's longer side becomes 105 pixels, unless it is kept.
enum class ThumbnailSizing { kKeep = 0, kLikePage = 1, kLikeImage = 2 };

// kWarnEditNoThumbnail, with no image, when the page has none.
ErrCode PDFE_GetThumbnail(CPdfEditDocument* document, uint32_t page, ImagePagePtr* image);
// The caller's image is resized and converted in place.
ErrCode PDFE_SetThumbnail(CPdfEditDocument* document, uint32_t page, CImagePage* image,
                          ThumbnailSizing sizing);

// Unites subsets of one TrueType font wherever they agree.
ErrCode PDFE_OptimizeFonts(CPdfEditDocument* document);
