#pragma once

#include "base/error.h"
#include "base/types.h"

constexpr ErrCode Tiff_Error(auto code, ErrSeverity severity = ErrSeverity::kError) {
  return Err_Make(ErrFacilityId::kFormatTiff, static_cast<uint32_t>(code), severity);
}

inline constexpr ErrCode kErrTiffArgument = Tiff_Error(ErrCommon::kInvalidArgument);
inline constexpr ErrCode kErrTiffInvalid = Tiff_Error(ErrCommon::kInvalidFileFormat);
inline constexpr ErrCode kErrTiffPageNumber = Tiff_Error(ErrCommon::kInvalidPageNumber);
inline constexpr ErrCode kErrTiffCompression = Tiff_Error(ErrCommon::kUnsupportedCompression);
inline constexpr ErrCode kErrTiffOperation = Tiff_Error(ErrCommon::kUnsupportedOperation);
inline constexpr ErrCode kErrTiffColorSpace = Tiff_Error(ErrCommon::kUnsupportedColorSpace);
inline constexpr ErrCode kErrTiffCancelled = Tiff_Error(ErrCommon::kCancelled);
inline constexpr ErrCode kErrTiffStructure = Tiff_Error(ErrCommon::kInvalidStructure);
inline constexpr ErrCode kErrTiffTooLarge = Tiff_Error(ErrCommon::kTooLarge);
inline constexpr ErrCode kErrTiffDirectory = Tiff_Error(0x2711);
inline constexpr ErrCode kWarnTiffPalette = Tiff_Error(0x2713, ErrSeverity::kWarning);
inline constexpr ErrCode kErrTiffStream = Tiff_Error(0x2715);
inline constexpr ErrCode kWarnTiffStream = Tiff_Error(0x2715, ErrSeverity::kWarning);
inline constexpr ErrCode kErrTiffDecoderStart = Tiff_Error(0x2717);
inline constexpr ErrCode kErrTiffEncoder = Tiff_Error(0x271A);
inline constexpr ErrCode kErrTiffBigTiff = Tiff_Error(0x271C);

inline constexpr uint32_t kPropPhotometric = FourCC("PHOT");
inline constexpr uint32_t kPropBitsPerSample = FourCC("BPS ");
inline constexpr uint32_t kPropThumbnail = FourCC("THUM");
inline constexpr uint32_t kPropPredictor = FourCC("PRED");
inline constexpr uint32_t kPropFax2D = FourCC("G32D");
inline constexpr uint32_t kPropFaxAlignEol = FourCC("EOL ");
inline constexpr uint32_t kPropHostComputer = FourCC("TT01");
inline constexpr uint32_t kPropMake = FourCC("TT02");
inline constexpr uint32_t kPropModel = FourCC("TT03");

enum class TiffTag : uint16_t {
  kNewSubfileType = 254,
  kSubfileType = 255,
  kImageWidth = 256,
  kImageLength = 257,
  kBitsPerSample = 258,
  kCompression = 259,
  kPhotometric = 262,
  kFillOrder = 266,
  kDocumentName = 269,
  kImageDescription = 270,
  kMake = 271,
  kModel = 272,
  kStripOffsets = 273,
  kOrientation = 274,
  kSamplesPerPixel = 277,
  kRowsPerStrip = 278,
  kStripByteCounts = 279,
  kXResolution = 282,
  kYResolution = 283,
  kPlanarConfiguration = 284,
  kT4Options = 292,
  kResolutionUnit = 296,
  kSoftware = 305,
  kDateTime = 306,
  kArtist = 315,
  kHostComputer = 316,
  kPredictor = 317,
  kColorMap = 320,
  kTileWidth = 322,
  kTileLength = 323,
  kTileOffsets = 324,
  kTileByteCounts = 325,
  kSubIfds = 330,
  kInkSet = 332,
  kExtraSamples = 338,
  kSampleFormat = 339,
  kJpegTables = 347,
  kJpegProc = 512,
  kJpegInterchangeFormat = 513,
  kJpegInterchangeFormatLength = 514,
  kJpegRestartInterval = 515,
  kJpegQTables = 519,
  kJpegDcTables = 520,
  kJpegAcTables = 521,
  kYCbCrCoefficients = 529,
  kYCbCrSubsampling = 530,
  kJpegSeparateStrips = 32934,  // private: the interchange format holds only the header
  kCopyright = 33432,
  kPrivateBlock = 34252,
  kDngVersion = 50706,
  kBlackLevelRepeatDim = 50713,
  kBlackLevel = 50714,
  kWhiteLevel = 50717,
  kColorMatrix1 = 50721,
  kColorMatrix2 = 50722,
};

enum class TiffType : uint16_t {
  kByte = 1,
  kAscii = 2,
  kShort = 3,
  kLong = 4,
  kRational = 5,
  kUndefined = 7,
  kSignedRational = 10,
  kFloat = 11,
  kDouble = 12,
};

enum class TiffCompression : uint32_t {
  kNone = 1,
  kCcittRle = 2,
  kGroup3 = 3,
  kGroup4 = 4,
  kLzw = 5,
  kOldJpeg = 6,
  kJpeg = 7,
  kDeflate = 8,
  kCcittRleWord = 32771,
  kPackBits = 32773,
  kThunderScan = 32809,
  kOldDeflate = 32946,
  kSgiLog = 34676,
  kSgiLog24 = 34677,
};

enum class TiffPhotometric : uint32_t {
  kWhiteIsZero = 0,
  kBlackIsZero = 1,
  kRgb = 2,
  kPalette = 3,
  kMask = 4,
  kSeparated = 5,
  kYCbCr = 6,
  kCieLab = 8,
  kIccLab = 9,
  kItuLab = 10,
  kCfa = 32803,
  kLogL = 32844,
  kLogLuv = 32845,
  kLinearRaw = 34892,
};

enum class TiffPredictor : uint32_t { kNone = 1, kHorizontal = 2 };
enum class TiffSampleFormat : uint32_t { kUnsigned = 1, kSigned = 2, kFloatingPoint = 3 };
enum class TiffExtraSample : uint32_t { kAssociatedAlpha = 1, kUnassociatedAlpha = 2 };
enum class TiffResolutionUnit : uint32_t { kNone = 1, kInch = 2, kCentimetre = 3 };

inline constexpr uint32_t kTiffT4TwoDimensional = 0x1;
inline constexpr uint32_t kTiffT4FillBits = 0x4;
