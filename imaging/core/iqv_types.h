#pragma once

// The types and results of the imaging library's flat interface.

#include <memory>

#include "base/error.h"
#include "base/filters/damage.h"
#include "imaging/core/image_types.h"

// One picture: pixels or a metafile, with a set of properties.
class CImagePage;

// Frees a page, unless an image owns it. Null is ignored.
ErrCode IQV_ReleasePage(CImagePage* page);

struct ImagePageDeleter {
  void operator()(CImagePage* page) const { IQV_ReleasePage(page); }
};
using ImagePagePtr = std::unique_ptr<CImagePage, ImagePageDeleter>;

// Pixels left <= x < right and top <= y < bottom, counted from the top left corner.
struct ImgRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;

  int64_t Width() const { return int64_t{right} - left; }
  int64_t Height() const { return int64_t{bottom} - top; }
  bool IsEmpty() const { return right <= left || bottom <= top; }
  bool operator==(const ImgRect&) const = default;
};

// A region of a page, in its pixels.
struct ImgRegion {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  static ImgRegion Of(const ImgRect& area) {
    return {1.0 * area.left, 1.0 * area.top, 1.0 * area.right, 1.0 * area.bottom};
  }
};

// Colours are 0xAABBGGRR, so a COLORREF is one with an alpha of 0.
inline constexpr uint32_t kImgWhite = 0x00FFFFFF;
inline constexpr uint32_t kImgOpaque = 0xFF000000;

// All three average when they shrink. kLinear repeats pixels when it enlarges.
enum class ImgResample { kLinear = 0, kBilinear = 1, kBicubic = 2 };
enum class ImgFlip { kHorizontal = 0, kVertical = 1 };
enum class ImgTurn { kCounterClockwise = 0, kHalf = 1, kClockwise = 2 };
// The gray of a gray page answers to each of the three colour channels.
enum class ImgChannel { kBlue = 0, kGreen = 1, kRed = 2, kAlpha = 3 };
enum class ImgBlit { kCopy = 0, kBlend = 4 };
enum class ImgPropertyType { kText = 2, kInteger = 4, kDouble = 5 };

// A bit of IQV_GetPageState: the pixels are still waiting to be decoded.
inline constexpr uint32_t kImgStatePending = 0x1;
// With kImgStatePending: the rows are read from the page's file each time they are asked for.
inline constexpr uint32_t kImgStateRowsInFile = 0x2;

enum class ImgBitsFormat {
  k1Bit = 1,
  k4Bit = 2,
  k8Bit = 3,
  k16Bit = 4,  // five bits a channel
  k24Bit = 5,
  k32Bit = 6,  // the fourth byte is ignored
  kRle4 = 7,
  kRle8 = 8,
};

// Pixels laid out as in a device-independent bitmap.
struct ImgBits {
  int32_t width = 0;
  int32_t height = 0;
  ImgBitsFormat format = ImgBitsFormat::k24Bit;
  ByteSpan data;
  // Bytes from one row of `data` to the next; 0 means rows padded to four bytes.
  size_t stride = 0;
  bool top_down = false;
  // Without one, indexes are levels of gray.
  std::span<const PaletteEntry> palette = {};
};

// Rows of a page in its own pixel type, to read and write in place. They stay valid until the page
// is released or changes its size or type.
struct ImgRows {
  uint8_t* pixels = nullptr;
  int32_t width = 0;
  int32_t height = 0;
  size_t stride = 0;
  size_t row_bytes = 0;

  // Counted from the first locked row.
  MutableByteSpan Row(size_t y) const { return {pixels + y * stride, row_bytes}; }
};

constexpr ErrCode Img_Error(auto code, ErrSeverity severity = ErrSeverity::kError) {
  return Err_Make(ErrFacilityId::kImagesCore, code, severity);
}

inline constexpr ErrCode kErrImgArgument = Img_Error(ErrCommon::kInvalidArgument);
// A picture that was to come out did not.
inline constexpr ErrCode kErrImgInternal = Img_Error(ErrCommon::kInternalError);
inline constexpr ErrCode kErrImgUnknownFormat = Img_Error(ErrCommon::kUnsupportedFileFormat);
inline constexpr ErrCode kErrImgPageNumber = Img_Error(ErrCommon::kInvalidPageNumber);
inline constexpr ErrCode kErrImgNotWritable = Img_Error(ErrCommon::kUnsupportedOperation);
inline constexpr ErrCode kErrImgFormatId = Img_Error(ErrCommon::kInvalidFormatId);
inline constexpr ErrCode kErrImgCancelled = Img_Error(ErrCommon::kCancelled);
inline constexpr ErrCode kErrImgOutOfMemory =
    Img_Error(ErrCommon::kOutOfMemory, ErrSeverity::kFailure);
// Pixels that were damaged or cut short: what could be read, and the rest blank.
inline constexpr ErrCode kWarnImgCorrupted = kWarnDataDamaged;
inline constexpr ErrCode kErrImgPixelType = Img_Error(10002u);
inline constexpr ErrCode kErrImgNotDecoded = Img_Error(10003u);
inline constexpr ErrCode kErrImgBadData = Img_Error(10004u);
inline constexpr ErrCode kErrImgGdi = Img_Error(10005u);
inline constexpr ErrCode kErrImgDcInUse = Img_Error(10006u);
inline constexpr ErrCode kErrImgNotEmpty = Img_Error(10007u);
inline constexpr ErrCode kErrImgTooLarge = Img_Error(10008u);
inline constexpr ErrCode kErrImgTooSmall = Img_Error(10009u);
inline constexpr ErrCode kErrImgPageOwned = Img_Error(10010u);
inline constexpr ErrCode kErrImgNoProperty = Img_Error(10012u);
inline constexpr ErrCode kWarnImgConversionNeeded = Img_Error(10013u, ErrSeverity::kWarning);
