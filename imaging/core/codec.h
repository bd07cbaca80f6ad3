#pragma once

// What passes between the imaging core and the file formats.

#include <algorithm>
#include <functional>
#include <memory>

#include "base/crypto/md5.h"
#include "base/io/stream.h"
#include "base/progress.h"
#include "imaging/core/codec_options.h"
#include "imaging/core/frame_buffer.h"
#include "imaging/core/image_types.h"
#include "imaging/core/page_row_source.h"
#include "imaging/core/prop_set.h"
#include "imaging/core/vector_picture.h"

// Rows of a page, counted from the top.
struct RowSpan {
  uint32_t first = 0;
  uint32_t count = 0;

  // The rows beyond the first `delivered` of `height`, which a codec fills from the top, or from
  // the bottom for a picture stored bottom up.
  static constexpr RowSpan Beyond(uint32_t delivered, uint32_t height, bool bottom_up = false) {
    const uint32_t missing = height - std::min(delivered, height);
    return {bottom_up ? 0 : height - missing, missing};
  }
};

// A page as a codec sees it. On a save `properties` holds the chosen options.
struct CodecPageInfo {
  PagePixelType pixel_type = PagePixelType::kNone;
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t colors_used = 0;
  Palette palette{};
  uint32_t background_color = kImgNoColor;
  // A colour, or for a page with a palette an index.
  uint32_t transparent_color = kImgNoColor;
  uint32_t delay_ms = 0;
  CPropSet properties;
  // For reading: created by the core in the size and type that GetPageInfo gave, all zeros.
  CFrameBuffer* rows = nullptr;
  // In place of the rows of a kVector page. On a save, set when the page is one.
  std::shared_ptr<const CVectorPicture> vector;
  // Set by ReadFrames on each page that it has filled, with the warning of what the page shows:
  // that its frame, or one that it builds on, is damaged.
  bool decoded = false;
  ErrCode warning = kOk;
  // Set by a codec whose data ends before the page does: the rows that it could not fill. Whatever
  // the codec left in them, the core makes them blank, so that every format shows the lost part of
  // a cut picture alike.
  RowSpan missing_rows;

  void SetTwoColors(PaletteEntry zero, PaletteEntry one) {
    pixel_type = PagePixelType::kIndexed1;
    colors_used = 2;
    palette[0] = zero;
    palette[1] = one;
  }
};

inline constexpr PaletteEntry kPaletteBlack = PaletteEntry::Gray(0);
inline constexpr PaletteEntry kPaletteWhite = PaletteEntry::Gray(255);

// Work that a codec leaves to the core: after decoding a page, or before it gets the rows to save.
struct SaveConvertRequest {
  enum class Kind {
    kSwapRedBlue = 2,
    kInvert = 6,
    kMirror = 7,
    kFlip = 8,
    kRotate180 = 9,
    kRotateClockwise = 10,
    kRotateCounterClockwise = 11,
    kGamma = 12,
    kPaletteMode = 13,
    kDither = 14,
  };

  static SaveConvertRequest UseGivenPalette() { return {Kind::kPaletteMode, 0}; }
  // Of colors_used entries; also what happens to an indexed target without a palette request.
  static SaveConvertRequest BuildPalette() { return {Kind::kPaletteMode, 1}; }
  static SaveConvertRequest Dither(bool on) { return {Kind::kDither, on ? 1.0 : 0.0}; }

  Kind kind;
  double value = 0;
};
using ConvertRequests = std::vector<SaveConvertRequest>;

// The fix-ups that make stored rows upright, of an orientation as TIFF and Exif number it: 2 to 4
// mirror or turn by half, 5 to 8 turn by a quarter (5 and 7 flipped as well).
void Codec_AddOrientationFixUps(uint32_t orientation, ConvertRequests* fix_ups);
// The MD5 digest of the data in hexadecimal, as kPropDataDigest holds it.
WString Codec_DataDigest(ByteSpan data);
WString Codec_DigestText(const Md5Digest& digest);
inline bool Codec_TurnsQuarter(uint32_t orientation) {
  return orientation >= 5 && orientation <= 8;
}

// One page of a save.
struct CodecWritePage {
  // Size, colours and options come from the core; PrepareWrite sets the pixel type and colours.
  CodecPageInfo info;
  ConvertRequests requests;
  // Fills RowBytes() bytes with the next row from the top, converted as PrepareWrite asked.
  // A palette that the core builds is in `info` once the page's first row has been delivered;
  // colors_used is its size from then on.
  std::function<ErrCode(MutableByteSpan row)> next_row;

  size_t RowBytes() const {
    return (size_t{info.width} * Img_BitsPerPixel(info.pixel_type) + 7) / 8;
  }
};

// Gives the pages of a save that goes one page at a time, each ready to be written, and null once
// there are no more. A page lives until the next call.
using CodecNextPage = std::function<ErrCode(CodecWritePage** page)>;

// One file being read or written. The descriptor's flags say which operations a format has. The
// core guards every call against exhausted memory. Damaged but usable data gives a warning, and
// the page keeps what was decoded.
class CodecOps {
 public:
  virtual ~CodecOps() = default;

  // The stream is at its start here, and anywhere in the later calls.
  virtual ErrCode Open(CStream& stream, uint32_t* page_count) = 0;
  virtual ErrCode GetPageInfo(uint32_t index, CStream& stream, CodecPageInfo* page) = 0;
  // May change the palette and the properties. Can be called again for the same page.
  virtual ErrCode ReadPage(uint32_t index, CStream& stream, CodecPageInfo* page,
                           ConvertRequests* fix_ups, CProgress& progress);
  // For formats that store a page's rows from the top: a source of them that reads the stream as
  // they are asked for, in the type and colours that GetPageInfo gave, and the fix-ups that
  // decoding would apply to them. Fails for a page whose rows come in another order, which is
  // decoded whole. The stream must outlive the source.
  virtual ErrCode OpenRows(uint32_t index, CStream& stream, ConvertRequests* fix_ups,
                           std::unique_ptr<CPageRowSource>* rows);
  // For formats whose pages build on each other: decodes the first pages.size() pages.
  virtual ErrCode ReadFrames(CStream& stream, std::span<CodecPageInfo* const> pages,
                             CProgress& progress);

  // Called for each page before Write or InsertPages.
  virtual ErrCode PrepareWrite(CodecWritePage* page);
  // Writes a new file into an empty stream. There is at least one page, and exactly one without
  // kCodecMultiPage. A format that cannot hold all the pages writes those that fit and answers a
  // kTooLarge warning, which reaches the caller with the file kept.
  virtual ErrCode Write(CStream& stream, std::span<CodecWritePage> pages, CProgress& progress);

  // With kCodecWritesEach: writes a new file into an empty stream from the pages that `next` gives,
  // each of which is written before the next is asked for. There is at least one page. `expected`
  // is how many pages the caller foresees; a format that lists its pages ahead of them makes room
  // for that many, and the file is the same whether or not the guess is right. A kTooLarge warning
  // says that the page given last is not in the file, which ends before it, and that no more were
  // asked for.
  virtual ErrCode WriteEach(CStream& stream, const CodecNextPage& next, uint32_t expected,
                            CProgress& progress);

  // These edit the file in the stream and need no Open. A negative index or count means the end.
  virtual ErrCode InsertPages(int32_t index, CStream& stream, std::span<CodecWritePage> pages,
                              CProgress& progress);
  virtual ErrCode RemovePages(int32_t first, int32_t count, CStream& stream, CProgress& progress);
  virtual ErrCode MovePages(int32_t first, int32_t count, int32_t destination, CStream& stream);
};

// Detection takes the first codec, in the order of registration, with the best answer. kByName:
// the file begins as the format's do, but too little of it is there to tell it from another; it
// is taken for the format only where its name carries one of the format's extensions, so that a
// cut file is named as damaged rather than as of no known type.
enum class CodecMatch { kCertain = 1, kLikely = 2, kWeak = 3, kByName = 4, kNone = 5 };

inline constexpr uint32_t kCodecReadsPages = 0x1;
inline constexpr uint32_t kCodecReadsFrames = 0x2;
inline constexpr uint32_t kCodecWrites = 0x20;
inline constexpr uint32_t kCodecRemovesPages = 0x100000;
inline constexpr uint32_t kCodecMovesPages = 0x200000;
inline constexpr uint32_t kCodecInsertsPages = 0x400000;
inline constexpr uint32_t kCodecMultiPage = 0x800000;
inline constexpr uint32_t kCodecWritesEach = 0x1000000;

struct CodecDescriptor {
  uint32_t format = 0;
  WStringView display_name;
  WStringView filter;
  WStringView short_name;
  WStringView mime_type;
  uint32_t flags = 0;
  // The image type written when the caller gives none, the replacement for one that the format
  // cannot write, and the type used when neither table applies.
  std::vector<std::pair<PagePixelType, CodecImageType>> automatic_types = {};
  std::vector<std::pair<CodecImageType, CodecImageType>> substitute_types = {};
  CodecImageType default_type = CodecImageType::kAutomatic;
  CodecOptionList save_options = {};
  CodecOptionList page_properties = {};
  // Gets the stream at its start.
  CodecMatch (*probe)(CStream& stream) = nullptr;
  std::unique_ptr<CodecOps> (*create)() = nullptr;
};

// For CodecDescriptor::create.
template <typename Codec>
std::unique_ptr<CodecOps> Codec_Create() {
  return std::make_unique<Codec>();
}
