#pragma once

#include <array>
#include <cstdint>

#include "base/types.h"
#include "imaging/coders/picture_limits.h"

// Rows run from top to bottom. Colour pixels are blue, green, red (and alpha); the leftmost of
// eight 1-bit pixels is the highest bit.
enum class PagePixelType : uint32_t {
  kNone = 0,
  kIndexed1 = 1,
  kIndexed8 = 2,
  kGray8 = 3,
  kGrayAlpha16 = 4,
  kRgb24 = 5,
  kRgba32 = 6,
  kVector = 0x8000,
};

constexpr uint32_t Img_BitsPerPixel(PagePixelType type) {
  constexpr uint32_t kBits[] = {0, 1, 8, 8, 16, 24, 32};
  return type <= PagePixelType::kRgba32 ? kBits[static_cast<uint32_t>(type)] : 0;
}

// How a file stores its pixels: the values of kPropImageType. The number counts the bits of an
// index, or of one sample.
enum class CodecImageType : int32_t {
  kAutomatic = 0,
  kBlackWhite = 1,
  kIndexed1 = 2,
  kIndexed2 = 3,
  kIndexed3 = 4,
  kIndexed4 = 5,
  kIndexed5 = 6,
  kIndexed6 = 7,
  kIndexed7 = 8,
  kIndexed8 = 9,
  kGray8 = 10,
  kGray12 = 11,
  kGray16 = 12,
  kGrayAlpha8 = 13,
  kGrayAlpha12 = 14,
  kGrayAlpha16 = 15,
  kRgb8 = 16,
  kRgb12 = 17,
  kRgb16 = 18,
  kRgb555 = 19,
  kRgb565 = 20,
  kRgba8 = 21,
  kRgba12 = 22,
  kRgba16 = 23,
  kRgba5551 = 24,
  kVector = 0x8000,
};

// Values of kPropCompression that several formats share; they are TIFF's numbers.
enum class CodecCompression : int32_t {
  kNone = 1,
  kCcittRle = 2,
  kCcittGroup3 = 3,
  kCcittGroup4 = 4,
  kLzw = 5,
  kOldJpeg = 6,
  kJpeg = 7,
  kDeflate = 8,
  kJbig = 9,
  kAbic = 32010,
  kRunLength = 32773,
};

struct PaletteEntry {
  uint8_t blue = 0;
  uint8_t green = 0;
  uint8_t red = 0;
  uint8_t reserved = 0;

  static constexpr PaletteEntry Gray(uint8_t level) { return {level, level, level}; }
  static constexpr PaletteEntry Rgb(uint8_t r, uint8_t g, uint8_t b) { return {b, g, r}; }
  bool operator==(const PaletteEntry&) const = default;
};

// Always 256 entries, so that no index can lie outside.
using Palette = std::array<PaletteEntry, 256>;

// A background or transparent colour (0xAABBGGRR) that is not set.
inline constexpr uint32_t kImgNoColor = 0xFF000000;

inline constexpr uint32_t kFormatBmp = FourCC("BMP ");
inline constexpr uint32_t kFormatWmf = FourCC("WMF ");
inline constexpr uint32_t kFormatEmf = FourCC("EMF ");
inline constexpr uint32_t kFormatPng = FourCC("PNG ");
inline constexpr uint32_t kFormatGif = FourCC("GIF ");
inline constexpr uint32_t kFormatIco = FourCC("ICO ");
inline constexpr uint32_t kFormatPbm = FourCC("PBM ");
inline constexpr uint32_t kFormatPgm = FourCC("PGM ");
inline constexpr uint32_t kFormatPpm = FourCC("PPM ");
inline constexpr uint32_t kFormatJbig = FourCC("JBIG");
inline constexpr uint32_t kFormatJbig2 = FourCC("JBG2");
inline constexpr uint32_t kFormatJpx = FourCC("JP2K");
inline constexpr uint32_t kFormatJpeg = FourCC("JPEG");
inline constexpr uint32_t kFormatWbmp = FourCC("WBMP");
inline constexpr uint32_t kFormatJng = FourCC("JNG ");
inline constexpr uint32_t kFormatPcx = FourCC("PCX ");
inline constexpr uint32_t kFormatDcx = FourCC("DCX ");
inline constexpr uint32_t kFormatTga = FourCC("TGA ");
inline constexpr uint32_t kFormatDng = FourCC("DNG ");
inline constexpr uint32_t kFormatTiff = FourCC("TIFF");

// Page properties and save options. A format names those that only it knows itself.
inline constexpr uint32_t kPropFormat = FourCC("FMT ");
inline constexpr uint32_t kPropImageType = FourCC("ITYP");
inline constexpr uint32_t kPropCompression = FourCC("COMP");
inline constexpr uint32_t kPropDpiX = FourCC("DPIX");
inline constexpr uint32_t kPropDpiY = FourCC("DPIY");
// How the stored rows are turned into the picture, numbered as TIFF and Exif number it (1 to 8).
// Only a page still in its file has it: decoding turns the pixels upright.
inline constexpr uint32_t kPropOrientation = FourCC("ORNT");
// The Exif orientation of a JPEG file, which stays after decoding has turned the pixels upright:
// a writer that can draw a picture turned may store the file's rows and turn them as it draws.
inline constexpr uint32_t kPropExifOrientation = FourCC("EXOR");
// Of a page decoded from data that can go elsewhere as it is: Codec_DataDigest of that data, so
// that data read again for it can be told to be what was decoded.
inline constexpr uint32_t kPropDataDigest = FourCC("DDIG");
inline constexpr uint32_t kPropBitsPerPixel = FourCC("BPP ");
inline constexpr uint32_t kPropBitsPerChannel = FourCC("BPC ");
inline constexpr uint32_t kPropChannels = FourCC("CHAN");
inline constexpr uint32_t kPropAlpha = FourCC("ALFA");
inline constexpr uint32_t kPropGray = FourCC("GRAY");
inline constexpr uint32_t kPropDither = FourCC("DITH");
inline constexpr uint32_t kPropInterlaced = FourCC("INRL");
inline constexpr uint32_t kPropStriped = FourCC("STRP");
inline constexpr uint32_t kPropGamma = FourCC("GAMM");
inline constexpr uint32_t kPropVersion = FourCC("VER ");
inline constexpr uint32_t kPropOriginX = FourCC("Xorg");
inline constexpr uint32_t kPropOriginY = FourCC("Yorg");
inline constexpr uint32_t kPropZipLevel = FourCC("CLEV");
inline constexpr uint32_t kPropJpegQuality = FourCC("JQLT");
inline constexpr uint32_t kPropTitle = FourCC("TX00");
inline constexpr uint32_t kPropAuthor = FourCC("TX01");
inline constexpr uint32_t kPropDescription = FourCC("TX02");
inline constexpr uint32_t kPropCopyright = FourCC("TX03");
inline constexpr uint32_t kPropCreationTime = FourCC("TX04");
inline constexpr uint32_t kPropSoftware = FourCC("TX05");
inline constexpr uint32_t kPropDisclaimer = FourCC("TX06");
inline constexpr uint32_t kPropWarning = FourCC("TX07");
inline constexpr uint32_t kPropSource = FourCC("TX08");
inline constexpr uint32_t kPropComment = FourCC("TX09");
inline constexpr uint32_t kPropAnnotation = FourCC("TX0A");
inline constexpr uint32_t kPropUrl = FourCC("TX0B");
inline constexpr uint32_t kPropOtherText = FourCC("TXFF");
