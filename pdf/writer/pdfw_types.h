#pragma once

#include <array>
#include <optional>

#include "base/types.h"

// Lengths are points and y grows upwards. Colours are 0x00BBGGRR. Angles are degrees,
// counter-clockwise.

struct PdfwPoint {
  double x = 0;
  double y = 0;

  bool operator==(const PdfwPoint&) const = default;
};

struct PdfwRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;

  // Negative for a mirrored rectangle.
  double Width() const { return right - left; }
  double Height() const { return top - bottom; }
  bool IsFlat() const { return left == right || top == bottom; }
  bool operator==(const PdfwRect&) const = default;
};

// Maps (x, y) to (a x + c y + e, b x + d y + f).
struct CPdfWriterMatrix {
  double a = 1;
  double b = 0;
  double c = 0;
  double d = 1;
  double e = 0;
  double f = 0;

  bool IsIdentity2x2() const { return a == 1 && b == 0 && c == 0 && d == 1; }
  // `other` is applied after this matrix.
  CPdfWriterMatrix& Concat(const CPdfWriterMatrix& other);
  // `other` is applied before this matrix, as by "cm".
  CPdfWriterMatrix& PreMultiply(const CPdfWriterMatrix& other);
  PdfwPoint Apply(PdfwPoint point) const;
  // The bounding box of the four mapped corners.
  PdfwRect Apply(const PdfwRect& rect) const;
};

// This value and all above it mean "no colour".
inline constexpr uint32_t kPdfwNoColor = 0x01000000;
inline constexpr uint8_t kPdfwOpaque = 255;

// The major version in the high nibble. 1.5 and 1.6 are written with object streams.
inline constexpr int kPdfwVersion13 = 0x13;
inline constexpr int kPdfwVersion14 = 0x14;
inline constexpr int kPdfwVersion15 = 0x15;
inline constexpr int kPdfwVersion16 = 0x16;
inline constexpr int kPdfwVersion17 = 0x17;

enum class PdfwPageMode : uint32_t {
  kUseNone,
  kUseOutlines,
  kUseThumbs,
  kFullScreen,
  kUnset = 256
};
enum class PdfwPageLayout : uint32_t {
  kSinglePage,
  kOneColumn,
  kTwoColumnLeft,
  kTwoColumnRight,
  kUnset = 256,
};

enum PdfwViewerFlags : uint32_t {
  kPdfwHideToolbar = 0x001,
  kPdfwHideMenubar = 0x002,
  kPdfwHideWindowUi = 0x004,
  kPdfwFitWindow = 0x008,
  kPdfwCenterWindow = 0x010,
  kPdfwDisplayDocTitle = 0x020,
  kPdfwRightToLeft = 0x040,
  // The page mode on leaving full screen is one of these three, or none.
  kPdfwThenUseOutlines = 0x100,
  kPdfwThenUseThumbs = 0x200,
  kPdfwThenUseOptionalContent = 0x300,
};

enum PdfwPermissions : uint32_t {
  kPdfwAllowPrint = 0x004,
  kPdfwAllowModify = 0x008,
  kPdfwAllowCopy = 0x010,
  kPdfwAllowAnnotate = 0x020,
  kPdfwAllowFillForms = 0x100,
  kPdfwAllowAccessibility = 0x200,
  kPdfwAllowAssemble = 0x400,
  kPdfwAllowHighQualityPrint = 0x800,
};

enum PdfwImageMethod : uint32_t {
  kPdfwMethodNone = 0,
  kPdfwMethodDct = 0x01,
  kPdfwMethodFlate = 0x02,
  kPdfwMethodJpx = 0x04,
  kPdfwMethodRunLength = 0x08,
  kPdfwMethodLzw = 0x10,
  kPdfwMethodCcittG3 = 0x20,
  kPdfwMethodCcittG4 = 0x40,
  kPdfwMethodJbig2 = 0x80,
  kPdfwMethodAutomatic = 0xFFFF,
};

enum class PdfwPageBox : uint32_t { kMedia, kCrop, kBleed, kTrim, kArt };
enum class PdfwFillRule { kNonZero = 0, kEvenOdd = 1 };

enum class PdfwRenderMode : uint32_t {
  kFill,
  kStroke,
  kFillStroke,
  kInvisible,
  kFillClip,
  kStrokeClip,
  kFillStrokeClip,
  kClip,
};

// An image index with this bit names a form: a picture kept as a drawing.
inline constexpr uint32_t kPdfwFormBit = 0x800000;
// Font ids count from 1.
inline constexpr int kPdfwNoFont = -1;

// Which line of the font passes through the point at which text is shown.
enum class PdfwTextAnchor : uint32_t { kTop, kBaseline, kBottom };

struct TextStateRecord {
  int font_id = kPdfwNoFont;  // kPdfwNoFont keeps the font
  double font_size = 0;       // 0 keeps the size
  PdfwTextAnchor anchor = PdfwTextAnchor::kTop;
  double italic_angle = -15;  // of simulated italic
  double bold_width = 2.5;    // of simulated bold, in percent of the size
};

enum PdfwTextFlags : uint32_t {
  kPdfwTextLeft = 0,
  kPdfwTextCenter = 1,
  kPdfwTextRight = 2,
  kPdfwTextJustify = 3,
  kPdfwTextJustifyAll = 7,  // also the last line of a paragraph
  kPdfwTextHorizontalMask = 0x0F,
  kPdfwTextTop = 0x00,
  kPdfwTextMiddle = 0x10,
  kPdfwTextBottom = 0x20,
  kPdfwTextVerticalMask = 0xF0,
  kPdfwTextMeasureOnly = 0x1000,
};

// What a line end in the text means.
enum class PdfwLineBreakMode : uint32_t {
  kParagraph = 0,
  kJoin = 1,           // nothing; two in a row end the paragraph
  kSpace = 2,          // a space; two in a row end the paragraph
  kSoftAfterSpace = 3  // nothing after a space, else the end of the paragraph
};

// Options and results of PDFW_DrawTextInRect. What is not given comes from the page's state.
struct TextBoxRecord {
  std::optional<double> line_height;       // negative: percent of the font size
  std::optional<double> paragraph_height;  // of a paragraph's last line; negative likewise
  std::optional<double> indent;            // of a first line; negative: a number of spaces
  std::optional<int> font_id;
  std::optional<double> font_size;
  std::optional<PdfwLineBreakMode> line_break_mode;
  std::optional<double> char_spacing;
  std::optional<double> word_spacing;
  std::optional<double> horizontal_scaling;  // percent

  double end_y = 0;     // out: where the text that fits ends
  size_t consumed = 0;  // out: how many characters fit, from the start index
  // out: the indent was as wide as the box or wider, and no line was indented
  bool indent_dropped = false;
};

enum class PdfwWatermarkKind : uint32_t { kText, kImage };
enum class PdfwPageSet : uint32_t { kAll, kFirst, kLast, kEven, kOdd, kRanges };

enum PdfwAlignment : uint32_t {
  kPdfwAlignLeft = 0x00,
  kPdfwAlignCenter = 0x01,
  kPdfwAlignRight = 0x02,
  kPdfwAlignHorizontalMask = 0x03,
  kPdfwAlignTop = 0x00,
  kPdfwAlignMiddle = 0x10,
  kPdfwAlignBottom = 0x20,
  kPdfwAlignVerticalMask = 0x30,
  kPdfwAlignUpright = 0x40000000,  // follows the page's rotation
  kPdfwAlignFit = 0x80000000,      // scaled to the page and centred
};

// Page indexes from 0, both included.
struct PdfwPageRange {
  uint32_t first = 0;
  uint32_t last = 0;
};

struct WatermarkRecord {
  PdfwWatermarkKind kind = PdfwWatermarkKind::kText;

  WString face;
  uint32_t weight = 400;  // as for PDFW_AddFont
  bool italic = false;
  double text_size = 0;  // 0: as large as fits the page
  PdfwRenderMode render_mode = PdfwRenderMode::kFill;
  double line_width = 1;
  uint32_t fill_color = 0;
  uint32_t stroke_color = 0;
  WString text;

  WString image_path;
  uint32_t image_page = 0;  // in a file of several pictures
  uint32_t transparent_color = kPdfwNoColor;
  double image_width = 0;  // either 0: as large as fits the page
  double image_height = 0;
  bool keep_proportions = true;

  uint32_t alignment = kPdfwAlignCenter | kPdfwAlignMiddle;
  double offset_x = 0;
  double offset_y = 0;  // downwards
  double rotation = 0;
  uint8_t opacity = kPdfwOpaque;
  bool in_front = true;
  PdfwPageSet page_set = PdfwPageSet::kAll;
  std::vector<PdfwPageRange> ranges;  // for kRanges; none means all pages
};

enum PdfwSignatureFlags : uint32_t {
  kPdfwSignImage = 0x0010,
  kPdfwSignNameAsGraphic = 0x0020,
  kPdfwSignName = 0x0100,
  kPdfwSignDate = 0x0200,
  kPdfwSignLocation = 0x0400,
  kPdfwSignReason = 0x0800,
  kPdfwSignDistinguishedName = 0x1000,
  kPdfwSignLabels = 0x8000,
};

// What a signature says, and where and how it shows.
struct PdfwSignatureInfo {
  PdfwRect rect;  // without an area the signature is invisible
  WString reason;
  WString location;
  WString contact;
  WString image_path;
  uint32_t flags = 0;
};

// Offset, length, offset, length.
using PdfwByteRange = std::array<int64_t, 4>;

enum PdfwSaveFlags : uint32_t {
  kPdfwSaveAskName = 1,
  kPdfwSaveNameOnly = 2,
  kPdfwSaveAskOverwrite = 4,
  kPdfwSaveThenOpen = 8,
};
