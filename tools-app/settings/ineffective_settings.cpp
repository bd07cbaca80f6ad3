#include "tools-app/settings/ineffective_settings.h"

#include <algorithm>

#include "base/text/format.h"
#include "base/text/string_util.h"
#include "tools-app/settings/keys.h"

namespace {

// The tools that run from the command line, one bit each.
constexpr uint32_t kToolImagesToPdf = 0x1;
constexpr uint32_t kToolScanToPdf = 0x2;
constexpr uint32_t kToolTextToPdf = 0x4;
constexpr uint32_t kToolSplitMerge = 0x8;
constexpr uint32_t kToolExtractPages = 0x10;
constexpr uint32_t kToolEditBookmarks = 0x20;
constexpr uint32_t kToolPagesSetup = 0x40;
constexpr uint32_t kToolOptimizePdf = 0x80;
constexpr uint32_t kToolAddHyperlink = 0x100;
constexpr uint32_t kToolImagesFromPdf = 0x200;
constexpr uint32_t kToolTextFromPdf = 0x400;
constexpr uint32_t kToolSendFiles = 0x800;

// A setting that changes nothing in what a tool does when it runs from the command line.
struct IneffectiveSetting {
  WStringView setting;  // a setting, or every setting of a group when it ends with a dot
  uint32_t tools;       // kTool bits
  // When given, it changes nothing only while this setting has this value, and the second one
  // its value too. A text setting holds kEmptyText while it is empty.
  WStringView while_setting = {};
  int32_t while_value = 0;
  WStringView and_setting = {};
  int32_t and_value = 0;
  // The second one holds any value but its value.
  bool and_differs = false;
};

constexpr struct {
  WStringView name;
  uint32_t bit;
} kToolNames[] = {
    {W("ImagesToPDF"), kToolImagesToPdf},   {W("ScanToPDF"), kToolScanToPdf},
    {W("TextToPDF"), kToolTextToPdf},       {W("RuzadOdADE"), kToolSplitMerge},
    {W("VavarOravAVO"), kToolExtractPages}, {W("EditBookmarks"), kToolEditBookmarks},
    {W("PagesSetup"), kToolPagesSetup},     {W("OptimizePDF"), kToolOptimizePdf},
    {W("AddHyperlink"), kToolAddHyperlink}, {W("ImagesFromPDF"), kToolImagesFromPdf},
    {W("TextFromPDF"), kToolTextFromPdf},   {W("SendFiles"), kToolSendFiles},
};

constexpr uint32_t kCreatingTools = kToolImagesToPdf | kToolScanToPdf | kToolTextToPdf;
constexpr uint32_t kRewritingTools = kToolSplitMerge | kToolExtractPages | kToolEditBookmarks |
                                     kToolPagesSetup | kToolOptimizePdf | kToolAddHyperlink;
constexpr uint32_t kExtractingTools = kToolImagesFromPdf | kToolTextFromPdf;
constexpr uint32_t kPdfWritingTools = kCreatingTools | kRewritingTools;
constexpr uint32_t kEveryTool = kPdfWritingTools | kExtractingTools | kToolSendFiles;
// From the command line the scan tool makes the pictures that "/i:" names into pages, as the
// pictures tool does.
constexpr uint32_t kPictureTools = kToolImagesToPdf | kToolScanToPdf;

// Groups of settings.
constexpr WStringView kSourceGroup = W("General.Source.");
constexpr WStringView kViewGroup = W("General.View.");
constexpr WStringView kInputListGroup = W("General.InputList.");
constexpr WStringView kDocumentGroup = W("Document.");
constexpr WStringView kMediaBoxGroup = W("Document.Page.MediaBox.");
constexpr WStringView kCropBoxGroup = W("Document.Page.CropBox.");
constexpr WStringView kMarginsGroup = W("Document.Page.Margins.");
constexpr WStringView kThumbnailGroup = W("Document.Page.Thumbnail.");
constexpr WStringView kTextGroup = W("Document.Text.");
constexpr WStringView kFontGroup = W("Document.Font.");
constexpr WStringView kGraphicsGroup = W("Document.Graphics.");
constexpr WStringView kCompressionGroup = W("Document.Compression.");
constexpr WStringView kOptimizationGroup = W("Document.Optimization.");
constexpr WStringView kColorPictureGroup = W("Document.Compression.Color.");
constexpr WStringView kIndexedPictureGroup = W("Document.Compression.Indexed.");
constexpr WStringView kMonochromePictureGroup = W("Document.Compression.Monochrome.");

constexpr WStringView kWatermarkTextGroup = W("Document.Watermark.Text.");
constexpr WStringView kWatermarkFontGroup = W("Document.Watermark.Font.");
constexpr WStringView kWatermarkImageGroup = W("Document.Watermark.Image.");
constexpr WStringView kWatermarkPageGroup = W("Document.Watermark.Page.");
constexpr WStringView kAutoEraserGroup = W("Document.Pages.Numbering.Eraser.AutoPlace.");
constexpr WStringView kExactEraserGroup = W("Document.Pages.Numbering.Eraser.ExactlyPlace.");

constexpr WStringView kHyperlinkGroup = W("Document.Hyperlink.");
constexpr WStringView kNumberingRangesGroup = W("Document.Pages.Numbering.Ranges.");
constexpr WStringView kNumberingTextGroup = W("Document.Pages.Numbering.Text.");
constexpr WStringView kNumberingFontGroup = W("Document.Pages.Numbering.Font.");
constexpr WStringView kNumberingOffsetsGroup = W("Document.Pages.Numbering.Offsets.");
constexpr WStringView kEraserGroup = W("Document.Pages.Numbering.Eraser.");
constexpr WStringView kWatermarkGroup = W("Document.Watermark.");
constexpr WStringView kTagGroup = W("Conversion.Text.Tag.");
constexpr WStringView kPlainTextGroup = W("Extraction.Text.Plain.");
constexpr WStringView kTagFontGroup = W("Conversion.Text.Tag.Font.");
constexpr WStringView kTagLineGroup = W("Conversion.Text.Tag.Line.");
constexpr WStringView kMailGroup = W("Send.Mail.");
constexpr WStringView kSmtpGroup = W("Send.SMTP.");
constexpr WStringView kFtpGroup = W("Send.FTP.");
constexpr WStringView kHttpGroup = W("Send.HTTP.");
constexpr WStringView kProxyGroup = W("Send.PROXY.");

constexpr int32_t kEmptyText = 0;
constexpr int32_t kNo = 0;
constexpr int32_t kYes = 1;
// Values of the page number's "Mode" and of "Extraction.Text.Type".
constexpr int32_t kWizardNumbering = 0;
constexpr int32_t kRtfText = 0;
constexpr int32_t kDocText = 1;
// Values of "Document.Watermarks.Mode" and "Document.Watermark.Type".
constexpr int32_t kWizardWatermarks = 0;
constexpr int32_t kWizardOwnWatermarks = 1;
constexpr int32_t kTextWatermark = 0;
constexpr int32_t kImageWatermark = 1;
constexpr int32_t kPageWatermark = 2;
// Values of the page number's "Align", "Position" and "Eraser.PlaceMode".
constexpr int32_t kAlignLeft = 0;
constexpr int32_t kAlignCenter = 1;
constexpr int32_t kAlignRight = 2;
constexpr int32_t kAtTop = 0;
constexpr int32_t kAtBottom = 1;
constexpr int32_t kPlacedAuto = 0;
constexpr int32_t kPlacedExactly = 1;
// One row or column of pictures or text, and a length of nothing.
constexpr int32_t kOne = 1;
constexpr int32_t kNothing = 0;
// Values of the signature's "Graphic.Mode" that show no picture.
constexpr int32_t kNoGraphic = 0;
constexpr int32_t kGraphicName = 1;
// Values of "Conversion.Images.Mode".
constexpr int32_t kAllImagesToOne = 0;
constexpr int32_t kEachImageToOne = 1;
constexpr int32_t kEachFileToOne = 2;
// Values of the separator tag's "Tag.Type".
constexpr int32_t kTagLine = 0;
constexpr int32_t kTagText = 1;
// Values of "Document.Compression.Monochrome.Type" that are not JBIG2 (Auto may choose it).
constexpr int32_t kMonochromeUncompressed = 0;
constexpr int32_t kMonochromeCcittGroup3 = 32;
constexpr int32_t kMonochromeCcittGroup4 = 64;
constexpr int32_t kMonochromeRunLength = 8;
constexpr int32_t kMonochromeZip = 2;
// Values of "Document.Compression.Color.Type" without JPEG.
constexpr int32_t kColorUncompressed = 0;
constexpr int32_t kColorZip = 2;
// The conversion of pictures to gray, which has no dithering, and text drawn only by filling.
constexpr int32_t kToGrayscale = 0;
constexpr int32_t kFilledText = 0;
// Values of the page numbers' "Ranges.Kind" other than Exactly.
constexpr int32_t kNumberNone = 0;
constexpr int32_t kNumberAll = 1;
constexpr int32_t kNumberFirst = 2;
constexpr int32_t kNumberLast = 3;
constexpr int32_t kNumberOdd = 4;
constexpr int32_t kNumberEven = 5;
// Values of "Send.Mode".
constexpr int32_t kSendLaunchingMailClient = 0;
constexpr int32_t kSendThroughMailClient = 1;
constexpr int32_t kSendBySmtp = 2;
constexpr int32_t kSendByFtp = 3;
constexpr int32_t kSendByHttp = 4;

constexpr IneffectiveSetting kIneffectiveSettings[] = {
    // Read by nothing; the wizard's own dialogs, views and lists; and the output, which "/o:"
    // names.
    {kKeyGeneralVersion, kEveryTool},
    {kSourceGroup, kEveryTool},
    {kKeyGeneralDestinationFolderName, kEveryTool},
    {kKeyGeneralDestinationFileName, kEveryTool},
    {kViewGroup, kEveryTool},
    {kKeyGeneralBookmarksTemplate, kEveryTool},
    {kInputListGroup, kEveryTool},
    // What is taken out of a file is written in its own formats.
    {kDocumentGroup, kExtractingTools},
    {kKeyDocumentGeneralEarlierCompatible, kPdfWritingTools},
    // The size of a new page is its media box.
    {kKeyDocumentPageFormat, kPdfWritingTools},
    {kKeyDocumentPageOrientation, kPdfWritingTools},
    // Pages that are written again keep their own, unless the page setup changes them.
    {kKeyDocumentPageRotate, kRewritingTools & ~kToolPagesSetup},
    {kMediaBoxGroup, kRewritingTools & ~kToolPagesSetup},
    {kCropBoxGroup, kRewritingTools & ~kToolPagesSetup},
    {kMarginsGroup, kRewritingTools},
    {kThumbnailGroup, kPdfWritingTools & ~kToolPagesSetup},
    // Only new pages are laid out, and only text files need a font.
    {kTextGroup, kPdfWritingTools & ~kToolTextToPdf},
    {kFontGroup, kPdfWritingTools & ~kToolTextToPdf},
    {kGraphicsGroup, kPdfWritingTools & ~kToolImagesToPdf & ~kToolScanToPdf},
    {kCompressionGroup, kRewritingTools},
    // Text files have no pictures.
    {kKeyDocumentCompressionGraphics, kToolTextToPdf},
    {kColorPictureGroup, kToolTextToPdf},
    {kIndexedPictureGroup, kToolTextToPdf},
    {kMonochromePictureGroup, kToolTextToPdf},
    // A new file has nothing to optimise; one that is written again has it all while Full is
    // chosen.
    {kOptimizationGroup, kCreatingTools},
    {kKeyDocumentOptimizationFonts, kRewritingTools, kKeyDocumentOptimizationFull, kYes},
    {kKeyDocumentOptimizationStreams, kRewritingTools, kKeyDocumentOptimizationFull, kYes},
    {kKeyDocumentOptimizationNamedDestinations, kRewritingTools, kKeyDocumentOptimizationFull,
     kYes},
    // Pages taken into a new file bring no named destinations with them.
    {kKeyDocumentOptimizationNamedDestinations, kToolSplitMerge | kToolExtractPages},
    // Any password that is given is used.
    {kKeyDocumentSecurityEnableUserPassword, kPdfWritingTools},
    {kKeyDocumentSecurityEnableOwnerPassword, kPdfWritingTools},
    // A file that is written again names the program that wrote it, and keeps its own
    // information unless the file gives other.
    {kKeyDocumentInfoProducer, kRewritingTools},
    {kKeyDocumentInfoPresent, kRewritingTools},
    // The lists of watermarks are the wizard's. The one watermark of an options file fills the
    // page, and its text is drawn without spacing or scaling.
    {kKeyDocumentWatermarksEnable, kPdfWritingTools, kKeyDocumentWatermarksMode, kWizardWatermarks},
    {kKeyDocumentWatermarksEnable, kPdfWritingTools, kKeyDocumentWatermarksMode,
     kWizardOwnWatermarks},
    {kKeyDocumentWatermarkAlignV, kPdfWritingTools},
    {kKeyDocumentWatermarkAlignH, kPdfWritingTools},
    {kKeyDocumentWatermarkIndentV, kPdfWritingTools},
    {kKeyDocumentWatermarkIndentH, kPdfWritingTools},
    {kKeyDocumentWatermarkTextSize, kPdfWritingTools},
    {kKeyDocumentWatermarkTextWordSpace, kPdfWritingTools},
    {kKeyDocumentWatermarkTextCharSpace, kPdfWritingTools},
    {kKeyDocumentWatermarkTextScale, kPdfWritingTools},
    {kKeyDocumentWatermarkImageWidth, kPdfWritingTools},
    {kKeyDocumentWatermarkImageHeight, kPdfWritingTools},
    {kKeyDocumentWatermarkAngle, kPdfWritingTools, kKeyDocumentWatermarkType, kPageWatermark},
    {kKeyDocumentWatermarkOpacity, kPdfWritingTools, kKeyDocumentWatermarkType, kPageWatermark},
    // Each kind of watermark has keys of its own.
    {kKeyDocumentWatermarkText, kPdfWritingTools, kKeyDocumentWatermarkType, kImageWatermark},
    {kKeyDocumentWatermarkText, kPdfWritingTools, kKeyDocumentWatermarkType, kPageWatermark},
    {kWatermarkTextGroup, kPdfWritingTools, kKeyDocumentWatermarkType, kImageWatermark},
    {kWatermarkTextGroup, kPdfWritingTools, kKeyDocumentWatermarkType, kPageWatermark},
    {kWatermarkFontGroup, kPdfWritingTools, kKeyDocumentWatermarkType, kImageWatermark},
    {kWatermarkFontGroup, kPdfWritingTools, kKeyDocumentWatermarkType, kPageWatermark},
    {kWatermarkImageGroup, kPdfWritingTools, kKeyDocumentWatermarkType, kTextWatermark},
    {kWatermarkImageGroup, kPdfWritingTools, kKeyDocumentWatermarkType, kPageWatermark},
    {kWatermarkPageGroup, kPdfWritingTools, kKeyDocumentWatermarkType, kTextWatermark},
    {kWatermarkPageGroup, kPdfWritingTools, kKeyDocumentWatermarkType, kImageWatermark},
    // A page number and its eraser are placed from the edges that their alignment and position
    // name, and the eraser by one of its two placements.
    {kKeyDocumentPagesNumberingOffsetsLeft, kPdfWritingTools, kKeyDocumentPagesNumberingAlign,
     kAlignCenter},
    {kKeyDocumentPagesNumberingOffsetsLeft, kPdfWritingTools, kKeyDocumentPagesNumberingAlign,
     kAlignRight},
    {kKeyDocumentPagesNumberingOffsetsCenter, kPdfWritingTools, kKeyDocumentPagesNumberingAlign,
     kAlignLeft},
    {kKeyDocumentPagesNumberingOffsetsCenter, kPdfWritingTools, kKeyDocumentPagesNumberingAlign,
     kAlignRight},
    {kKeyDocumentPagesNumberingOffsetsRight, kPdfWritingTools, kKeyDocumentPagesNumberingAlign,
     kAlignLeft},
    {kKeyDocumentPagesNumberingOffsetsRight, kPdfWritingTools, kKeyDocumentPagesNumberingAlign,
     kAlignCenter},
    {kKeyDocumentPagesNumberingOffsetsTop, kPdfWritingTools, kKeyDocumentPagesNumberingPosition,
     kAtBottom},
    {kKeyDocumentPagesNumberingOffsetsBottom, kPdfWritingTools, kKeyDocumentPagesNumberingPosition,
     kAtTop},
    {kAutoEraserGroup, kPdfWritingTools, kKeyDocumentPagesNumberingEraserPlaceMode, kPlacedExactly},
    {kExactEraserGroup, kPdfWritingTools, kKeyDocumentPagesNumberingEraserPlaceMode, kPlacedAuto},
    {kKeyDocumentPagesNumberingEraserAutoPlaceLeft, kPdfWritingTools,
     kKeyDocumentPagesNumberingAlign, kAlignRight},
    {kKeyDocumentPagesNumberingEraserAutoPlaceRight, kPdfWritingTools,
     kKeyDocumentPagesNumberingAlign, kAlignLeft},
    {kKeyDocumentPagesNumberingEraserAutoPlaceRight, kPdfWritingTools,
     kKeyDocumentPagesNumberingAlign, kAlignCenter},
    // Aligned right, an eraser of a width of its own stands against the right edge.
    {kKeyDocumentPagesNumberingEraserAutoPlaceRight, kPdfWritingTools,
     kKeyDocumentPagesNumberingAlign, kAlignRight, kKeyDocumentPagesNumberingEraserAutoPlaceWidth,
     kNothing, true},
    {kKeyDocumentPagesNumberingEraserAutoPlaceTop, kPdfWritingTools,
     kKeyDocumentPagesNumberingPosition, kAtBottom},
    {kKeyDocumentPagesNumberingEraserAutoPlaceBottom, kPdfWritingTools,
     kKeyDocumentPagesNumberingPosition, kAtTop},
    // Page numbers, their eraser and a watermark take their keys only while they are on, and page
    // numbers of the wizard's own take none of the file's but the switch.
    {kKeyDocumentPagesNumberingMode, kPdfWritingTools, kKeyDocumentPagesNumberingEnable, kNo},
    {kKeyDocumentPagesNumberingPosition, kPdfWritingTools, kKeyDocumentPagesNumberingEnable, kNo},
    {kKeyDocumentPagesNumberingAlign, kPdfWritingTools, kKeyDocumentPagesNumberingEnable, kNo},
    {kKeyDocumentPagesNumberingStartAt, kPdfWritingTools, kKeyDocumentPagesNumberingEnable, kNo},
    {kKeyDocumentPagesNumberingShowOnFirst, kPdfWritingTools, kKeyDocumentPagesNumberingEnable,
     kNo},
    {kNumberingRangesGroup, kPdfWritingTools, kKeyDocumentPagesNumberingEnable, kNo},
    {kKeyDocumentPagesNumberingText, kPdfWritingTools, kKeyDocumentPagesNumberingEnable, kNo},
    {kNumberingTextGroup, kPdfWritingTools, kKeyDocumentPagesNumberingEnable, kNo},
    {kNumberingFontGroup, kPdfWritingTools, kKeyDocumentPagesNumberingEnable, kNo},
    {kNumberingOffsetsGroup, kPdfWritingTools, kKeyDocumentPagesNumberingEnable, kNo},
    {kEraserGroup, kPdfWritingTools, kKeyDocumentPagesNumberingEnable, kNo},
    {kKeyDocumentPagesNumberingPosition, kPdfWritingTools, kKeyDocumentPagesNumberingMode,
     kWizardNumbering},
    {kKeyDocumentPagesNumberingAlign, kPdfWritingTools, kKeyDocumentPagesNumberingMode,
     kWizardNumbering},
    {kKeyDocumentPagesNumberingStartAt, kPdfWritingTools, kKeyDocumentPagesNumberingMode,
     kWizardNumbering},
    {kKeyDocumentPagesNumberingShowOnFirst, kPdfWritingTools, kKeyDocumentPagesNumberingMode,
     kWizardNumbering},
    {kNumberingRangesGroup, kPdfWritingTools, kKeyDocumentPagesNumberingMode, kWizardNumbering},
    {kKeyDocumentPagesNumberingText, kPdfWritingTools, kKeyDocumentPagesNumberingMode,
     kWizardNumbering},
    {kNumberingTextGroup, kPdfWritingTools, kKeyDocumentPagesNumberingMode, kWizardNumbering},
    {kNumberingFontGroup, kPdfWritingTools, kKeyDocumentPagesNumberingMode, kWizardNumbering},
    {kNumberingOffsetsGroup, kPdfWritingTools, kKeyDocumentPagesNumberingMode, kWizardNumbering},
    {kEraserGroup, kPdfWritingTools, kKeyDocumentPagesNumberingMode, kWizardNumbering},
    {kEraserGroup, kPdfWritingTools, kKeyDocumentPagesNumberingEraserEnable, kNo},
    {kKeyDocumentWatermarksMode, kPdfWritingTools, kKeyDocumentWatermarksEnable, kNo},
    {kWatermarkGroup, kPdfWritingTools, kKeyDocumentWatermarksEnable, kNo},
    {kWatermarkGroup, kPdfWritingTools, kKeyDocumentWatermarksMode, kWizardWatermarks},
    {kWatermarkGroup, kPdfWritingTools, kKeyDocumentWatermarksMode, kWizardOwnWatermarks},
    // A separator tag, text of one kind and pictures left at their resolution take no keys of
    // the others.
    {kTagGroup, kToolTextToPdf, kKeyConversionTextTagEnable, kNo},
    {kPlainTextGroup, kToolTextFromPdf, kKeyExtractionTextType, kRtfText},
    {kPlainTextGroup, kToolTextFromPdf, kKeyExtractionTextType, kDocText},
    {kKeyDocumentGraphicsColorScaleDPI, kToolImagesToPdf | kToolScanToPdf,
     kKeyDocumentGraphicsColorScale, kNo},
    {kKeyDocumentGraphicsColorScaleMethod, kToolImagesToPdf | kToolScanToPdf,
     kKeyDocumentGraphicsColorScale, kNo},
    {kKeyDocumentGraphicsIndexedScaleDPI, kToolImagesToPdf | kToolScanToPdf,
     kKeyDocumentGraphicsIndexedScale, kNo},
    {kKeyDocumentGraphicsIndexedScaleMethod, kToolImagesToPdf | kToolScanToPdf,
     kKeyDocumentGraphicsIndexedScale, kNo},
    {kKeyDocumentGraphicsMonochromeScaleDPI, kToolImagesToPdf | kToolScanToPdf,
     kKeyDocumentGraphicsMonochromeScale, kNo},
    {kKeyDocumentGraphicsMonochromeScaleMethod, kToolImagesToPdf | kToolScanToPdf,
     kKeyDocumentGraphicsMonochromeScale, kNo},
    {kKeyExtractionTextRTFGraphicsColorScaleDPI, kToolTextFromPdf,
     kKeyExtractionTextRTFGraphicsColorScale, kNo},
    {kKeyExtractionTextRTFGraphicsColorScaleMethod, kToolTextFromPdf,
     kKeyExtractionTextRTFGraphicsColorScale, kNo},
    {kKeyExtractionTextRTFGraphicsIndexedScaleDPI, kToolTextFromPdf,
     kKeyExtractionTextRTFGraphicsIndexedScale, kNo},
    {kKeyExtractionTextRTFGraphicsIndexedScaleMethod, kToolTextFromPdf,
     kKeyExtractionTextRTFGraphicsIndexedScale, kNo},
    {kKeyExtractionTextRTFGraphicsMonochromeScaleDPI, kToolTextFromPdf,
     kKeyExtractionTextRTFGraphicsMonochromeScale, kNo},
    {kKeyExtractionTextRTFGraphicsMonochromeScaleMethod, kToolTextFromPdf,
     kKeyExtractionTextRTFGraphicsMonochromeScale, kNo},
    // Only the hyperlink tool makes links.
    {kHyperlinkGroup, kEveryTool & ~kToolAddHyperlink},
    // The text style of a separator tag has no word spacing.
    {kKeyConversionTextTagTextWordSpace, kToolTextToPdf},
    // The rules that it would apply are the wizard's.
    {kKeyDocumentHyperlinkCasesensitive, kToolAddHyperlink},
    // Spacing between pictures needs a second one across or down; a file of its own is laid out
    // only when each file makes one. Alignment places a picture in its cell, which a picture of
    // another shape leaves room in, however many cells there are.
    {kKeyConversionImagesSpaceH, kPictureTools, kKeyConversionImagesCountH, kOne},
    {kKeyConversionImagesSpaceV, kPictureTools, kKeyConversionImagesCountV, kOne},
    {kKeyConversionImagesUseLayoutForFileMode, kPictureTools, kKeyConversionImagesMode,
     kAllImagesToOne},
    {kKeyConversionImagesUseLayoutForFileMode, kPictureTools, kKeyConversionImagesMode,
     kEachImageToOne},
    // A single column has no space or line between columns.
    {kKeyConversionTextColumnsSpace, kToolTextToPdf, kKeyConversionTextColumnsCount, kOne},
    {kKeyConversionTextColumnsLine, kToolTextToPdf, kKeyConversionTextColumnsCount, kOne},
    // A separator tag is a line or a text, each with keys of its own.
    {kKeyConversionTextTagText, kToolTextToPdf, kKeyConversionTextTagType, kTagLine},
    {kKeyConversionTextTagAlign, kToolTextToPdf, kKeyConversionTextTagType, kTagLine},
    {kKeyConversionTextTagTextCharSpace, kToolTextToPdf, kKeyConversionTextTagType, kTagLine},
    {kKeyConversionTextTagTextColor, kToolTextToPdf, kKeyConversionTextTagType, kTagLine},
    {kKeyConversionTextTagTextLineWidth, kToolTextToPdf, kKeyConversionTextTagType, kTagLine},
    {kKeyConversionTextTagTextRenderingMode, kToolTextToPdf, kKeyConversionTextTagType, kTagLine},
    {kKeyConversionTextTagTextScale, kToolTextToPdf, kKeyConversionTextTagType, kTagLine},
    {kTagFontGroup, kToolTextToPdf, kKeyConversionTextTagType, kTagLine},
    {kTagLineGroup, kToolTextToPdf, kKeyConversionTextTagType, kTagText},
    // The outline of text is drawn only by the rendering modes that stroke it.
    {kKeyDocumentTextLineWidth, kToolTextToPdf, kKeyDocumentTextRenderingMode, kFilledText},
    {kKeyConversionTextTagTextLineWidth, kToolTextToPdf, kKeyConversionTextTagTextRenderingMode,
     kFilledText},
    {kKeyDocumentPagesNumberingTextLineWidth, kPdfWritingTools,
     kKeyDocumentPagesNumberingTextRenderingMode, kFilledText},
    // Only JBIG2 has methods of its own; pictures are turned to gray, dithered only when they
    // are turned to one or two colours, only while they are turned at all.
    {kKeyDocumentCompressionMonochromeJbig2Method, kToolImagesToPdf | kToolScanToPdf,
     kKeyDocumentCompressionMonochromeType, kMonochromeUncompressed},
    {kKeyDocumentCompressionMonochromeJbig2Method, kToolImagesToPdf | kToolScanToPdf,
     kKeyDocumentCompressionMonochromeType, kMonochromeCcittGroup3},
    {kKeyDocumentCompressionMonochromeJbig2Method, kToolImagesToPdf | kToolScanToPdf,
     kKeyDocumentCompressionMonochromeType, kMonochromeCcittGroup4},
    {kKeyDocumentCompressionMonochromeJbig2Method, kToolImagesToPdf | kToolScanToPdf,
     kKeyDocumentCompressionMonochromeType, kMonochromeRunLength},
    {kKeyDocumentCompressionMonochromeJbig2Method, kToolImagesToPdf | kToolScanToPdf,
     kKeyDocumentCompressionMonochromeType, kMonochromeZip},
    {kKeyDocumentGraphicsColorConvertMethod, kToolImagesToPdf | kToolScanToPdf,
     kKeyDocumentGraphicsColorConvert, kNo},
    {kKeyDocumentGraphicsColorDithering, kToolImagesToPdf | kToolScanToPdf,
     kKeyDocumentGraphicsColorConvert, kNo},
    {kKeyDocumentGraphicsColorDithering, kToolImagesToPdf | kToolScanToPdf,
     kKeyDocumentGraphicsColorConvertMethod, kToGrayscale},
    {kKeyDocumentGraphicsIndexedConvertMethod, kToolImagesToPdf | kToolScanToPdf,
     kKeyDocumentGraphicsIndexedConvert, kNo},
    {kKeyDocumentGraphicsIndexedDithering, kToolImagesToPdf | kToolScanToPdf,
     kKeyDocumentGraphicsIndexedConvert, kNo},
    {kKeyDocumentGraphicsIndexedDithering, kToolImagesToPdf | kToolScanToPdf,
     kKeyDocumentGraphicsIndexedConvertMethod, kToGrayscale},
    {kKeyExtractionTextRTFGraphicsColorConvertMethod, kToolTextFromPdf,
     kKeyExtractionTextRTFGraphicsColorConvert, kNo},
    {kKeyExtractionTextRTFGraphicsColorDithering, kToolTextFromPdf,
     kKeyExtractionTextRTFGraphicsColorConvert, kNo},
    {kKeyExtractionTextRTFGraphicsColorDithering, kToolTextFromPdf,
     kKeyExtractionTextRTFGraphicsColorConvertMethod, kToGrayscale},
    {kKeyExtractionTextRTFGraphicsIndexedConvertMethod, kToolTextFromPdf,
     kKeyExtractionTextRTFGraphicsIndexedConvert, kNo},
    {kKeyExtractionTextRTFGraphicsIndexedDithering, kToolTextFromPdf,
     kKeyExtractionTextRTFGraphicsIndexedConvert, kNo},
    {kKeyExtractionTextRTFGraphicsIndexedDithering, kToolTextFromPdf,
     kKeyExtractionTextRTFGraphicsIndexedConvertMethod, kToGrayscale},
    // The pages to number are given as text only for Exactly; an eraser placed exactly with no
    // width, no height or its top on the bottom edge erases nothing.
    {kKeyDocumentPagesNumberingRangesExactlyText, kPdfWritingTools,
     kKeyDocumentPagesNumberingRangesKind, kNumberNone},
    {kKeyDocumentPagesNumberingRangesExactlyText, kPdfWritingTools,
     kKeyDocumentPagesNumberingRangesKind, kNumberAll},
    {kKeyDocumentPagesNumberingRangesExactlyText, kPdfWritingTools,
     kKeyDocumentPagesNumberingRangesKind, kNumberFirst},
    {kKeyDocumentPagesNumberingRangesExactlyText, kPdfWritingTools,
     kKeyDocumentPagesNumberingRangesKind, kNumberLast},
    {kKeyDocumentPagesNumberingRangesExactlyText, kPdfWritingTools,
     kKeyDocumentPagesNumberingRangesKind, kNumberOdd},
    {kKeyDocumentPagesNumberingRangesExactlyText, kPdfWritingTools,
     kKeyDocumentPagesNumberingRangesKind, kNumberEven},
    {kExactEraserGroup, kPdfWritingTools, kKeyDocumentPagesNumberingEraserExactlyPlaceWidth,
     kNothing},
    {kExactEraserGroup, kPdfWritingTools, kKeyDocumentPagesNumberingEraserExactlyPlaceHeight,
     kNothing},
    {kExactEraserGroup, kPdfWritingTools, kKeyDocumentPagesNumberingEraserExactlyPlaceTop,
     kNothing},
    // A signature shows the picture of its file only as its graphic.
    {kKeyDocumentSecurityDigitalSignGraphicFileName, kPdfWritingTools,
     kKeyDocumentSecurityDigitalSignGraphicMode, kNoGraphic},
    {kKeyDocumentSecurityDigitalSignGraphicFileName, kPdfWritingTools,
     kKeyDocumentSecurityDigitalSignGraphicMode, kGraphicName},
    // Without the information of the options file, each file has its source's, or none.
    {kKeyDocumentInfoTitle, kPdfWritingTools, kKeyDocumentInfoPresent, kNo},
    {kKeyDocumentInfoSubject, kPdfWritingTools, kKeyDocumentInfoPresent, kNo},
    {kKeyDocumentInfoAuthor, kPdfWritingTools, kKeyDocumentInfoPresent, kNo},
    {kKeyDocumentInfoKeywords, kPdfWritingTools, kKeyDocumentInfoPresent, kNo},
    {kKeyDocumentInfoCreator, kPdfWritingTools, kKeyDocumentInfoPresent, kNo},
    {kKeyDocumentInfoProducer, kPdfWritingTools, kKeyDocumentInfoPresent, kNo},
    // Pictures left uncompressed take no method, and only JPEG takes a quality.
    {kColorPictureGroup, kPictureTools, kKeyDocumentCompressionGraphics, kNo},
    {kIndexedPictureGroup, kPictureTools, kKeyDocumentCompressionGraphics, kNo},
    {kMonochromePictureGroup, kPictureTools, kKeyDocumentCompressionGraphics, kNo},
    {kKeyDocumentCompressionColorJpegQuality, kPictureTools, kKeyDocumentCompressionColorType,
     kColorUncompressed},
    {kKeyDocumentCompressionColorJpegQuality, kPictureTools, kKeyDocumentCompressionColorType,
     kColorZip},
    // A thumbnail that keeps its aspect is fitted, never scaled; without its picture there is
    // none.
    {kKeyDocumentPageThumbnailScale, kToolPagesSetup, kKeyDocumentPageThumbnailKeepAspect, kYes},
    {kThumbnailGroup, kToolPagesSetup, kKeyDocumentPageThumbnailFileName, kEmptyText},
    // The PDF file of each picture file holds a picture a page, unless it takes the layout of
    // the other modes, which with one cell is the same.
    {kKeyConversionImagesUseLayoutForFileMode, kPictureTools, kKeyConversionImagesCountH, kOne,
     kKeyConversionImagesCountV, kOne},
    {kKeyConversionImagesCountH, kPictureTools, kKeyConversionImagesMode, kEachFileToOne,
     kKeyConversionImagesUseLayoutForFileMode, kNo},
    {kKeyConversionImagesCountV, kPictureTools, kKeyConversionImagesMode, kEachFileToOne,
     kKeyConversionImagesUseLayoutForFileMode, kNo},
    {kKeyConversionImagesSpaceH, kPictureTools, kKeyConversionImagesMode, kEachFileToOne,
     kKeyConversionImagesUseLayoutForFileMode, kNo},
    {kKeyConversionImagesSpaceV, kPictureTools, kKeyConversionImagesMode, kEachFileToOne,
     kKeyConversionImagesUseLayoutForFileMode, kNo},
    // Files are sent, not written: the output that "/o:" names is never made.
    {kKeyGeneralDestinationUseSourceFolder, kToolSendFiles},
    // Each way of sending takes the keys of its own section only; the proxy serves HTTP alone,
    // unless there is none or the system's is taken, and a login goes only where it is asked for.
    {kMailGroup, kToolSendFiles, kKeySendMode, kSendByFtp},
    {kMailGroup, kToolSendFiles, kKeySendMode, kSendByHttp},
    {kSmtpGroup, kToolSendFiles, kKeySendMode, kSendLaunchingMailClient},
    {kSmtpGroup, kToolSendFiles, kKeySendMode, kSendThroughMailClient},
    {kSmtpGroup, kToolSendFiles, kKeySendMode, kSendByFtp},
    {kSmtpGroup, kToolSendFiles, kKeySendMode, kSendByHttp},
    {kKeySendSMTPUserName, kToolSendFiles, kKeySendSMTPNeedAuth, kNo},
    {kKeySendSMTPPassword, kToolSendFiles, kKeySendSMTPNeedAuth, kNo},
    {kFtpGroup, kToolSendFiles, kKeySendMode, kSendLaunchingMailClient},
    {kFtpGroup, kToolSendFiles, kKeySendMode, kSendThroughMailClient},
    {kFtpGroup, kToolSendFiles, kKeySendMode, kSendBySmtp},
    {kFtpGroup, kToolSendFiles, kKeySendMode, kSendByHttp},
    {kHttpGroup, kToolSendFiles, kKeySendMode, kSendLaunchingMailClient},
    {kHttpGroup, kToolSendFiles, kKeySendMode, kSendThroughMailClient},
    {kHttpGroup, kToolSendFiles, kKeySendMode, kSendBySmtp},
    {kHttpGroup, kToolSendFiles, kKeySendMode, kSendByFtp},
    {kProxyGroup, kToolSendFiles, kKeySendMode, kSendLaunchingMailClient},
    {kProxyGroup, kToolSendFiles, kKeySendMode, kSendThroughMailClient},
    {kProxyGroup, kToolSendFiles, kKeySendMode, kSendBySmtp},
    {kProxyGroup, kToolSendFiles, kKeySendMode, kSendByFtp},
    {kProxyGroup, kToolSendFiles, kKeySendPROXYDirect, kYes},
    {kKeySendPROXYServer, kToolSendFiles, kKeySendPROXYUseIE, kYes},
    {kKeySendPROXYPort, kToolSendFiles, kKeySendPROXYUseIE, kYes},
    {kKeySendPROXYUserName, kToolSendFiles, kKeySendPROXYUseIE, kYes},
    {kKeySendPROXYPassword, kToolSendFiles, kKeySendPROXYUseIE, kYes},
};

bool Matches(const IneffectiveSetting& row, WStringView setting) {
  return row.setting.ends_with('.') ? Str_StartsWithNoCase(setting, row.setting)
                                    : Str_EqualsNoCase(setting, row.setting);
}

// A length is held as a real number.
bool Holds(const CSettingsTree& settings, WStringView setting, int32_t value) {
  const CSettingsEntry& state = settings.GetEntry(setting);
  switch (state.Kind()) {
    case SettingKind::kReal:
      return state.GetReal() == value;
    case SettingKind::kText:
      return state.GetText().empty();
    default:
      return state.GetInt() == value;
  }
}

// The value as an options file would name it.
WString NameValue(const CSettingsTree& settings, WStringView setting, int32_t value) {
  if (settings.GetEntry(setting).Kind() == SettingKind::kText) return W("empty");
  const auto& names = settings.GetEntry(setting).Row().value_names;
  const auto named = std::ranges::find(names, value, &SettingsValueName::value);
  return named != names.end() ? WString(named->name) : Str_Format(W("%d"), value);
}

}  // namespace

std::optional<WString> Set_WhyIneffective(WStringView tool, const CSettingsTree& settings,
                                          WStringView setting) {
  const auto named = std::ranges::find_if(
      kToolNames, [&](const auto& entry) { return Str_EqualsNoCase(entry.name, tool); });
  if (named == std::end(kToolNames)) return std::nullopt;
  for (const IneffectiveSetting& row : kIneffectiveSettings) {
    if (!(row.tools & named->bit) || !Matches(row, setting)) continue;
    if (row.while_setting.empty()) return Str_Format(W(" on %s"), named->name);
    // The settings that decide are used, whatever they hold.
    if (Str_EqualsNoCase(row.while_setting, setting) || Str_EqualsNoCase(row.and_setting, setting))
      continue;
    if (!Holds(settings, row.while_setting, row.while_value)) continue;
    WString why = Str_Format(W(" while %s is %s"), row.while_setting,
                             NameValue(settings, row.while_setting, row.while_value));
    if (row.and_setting.empty()) return why;
    if (Holds(settings, row.and_setting, row.and_value) != row.and_differs) {
      return why + Str_Format(row.and_differs ? W(" and %s is not %s") : W(" and %s is %s"),
                              row.and_setting, NameValue(settings, row.and_setting, row.and_value));
    }
  }
  return std::nullopt;
}
