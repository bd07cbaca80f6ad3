#pragma once

#include <cstdint>
#include <string_view>

enum class PdfOperatorCode : uint8_t {
  kNone = 0,
  kCloseFillStroke,                   // b
  kFillStroke,                        // B
  kCloseFillStrokeEvenOdd,            // b*
  kFillStrokeEvenOdd,                 // B*
  kBeginMarkedContentWithProperties,  // BDC
  kBeginInlineImage,                  // BI
  kBeginMarkedContent,                // BMC
  kBeginText,                         // BT
  kBeginCompatibility,                // BX
  kCurveTo,                           // c
  kConcatMatrix,                      // cm
  kSetStrokeColorSpace,               // CS
  kSetFillColorSpace,                 // cs
  kSetDash,                           // d
  kSetGlyphWidth,                     // d0
  kSetGlyphWidthAndBox,               // d1
  kPaintXObject,                      // Do
  kMarkPointWithProperties,           // DP
  kEndInlineImage,                    // EI
  kEndMarkedContent,                  // EMC
  kEndText,                           // ET
  kEndCompatibility,                  // EX
  kFill,                              // f
  kFillObsolete,                      // F
  kFillEvenOdd,                       // f*
  kSetStrokeGray,                     // G
  kSetFillGray,                       // g
  kSetGraphicsState,                  // gs
  kClosePath,                         // h
  kSetFlatness,                       // i
  kInlineImageData,                   // ID
  kSetLineJoin,                       // j
  kSetLineCap,                        // J
  kSetStrokeCmyk,                     // K
  kSetFillCmyk,                       // k
  kLineTo,                            // l
  kMoveTo,                            // m
  kSetMiterLimit,                     // M
  kMarkPoint,                         // MP
  kEndPath,                           // n
  kSave,                              // q
  kRestore,                           // Q
  kRectangle,                         // re
  kSetStrokeRgb,                      // RG
  kSetFillRgb,                        // rg
  kSetIntent,                         // ri
  kCloseStroke,                       // s
  kStroke,                            // S
  kSetStrokeColor,                    // SC
  kSetFillColor,                      // sc
  kSetStrokeColorN,                   // SCN
  kSetFillColorN,                     // scn
  kPaintShading,                      // sh
  kNextLine,                          // T*
  kSetCharSpacing,                    // Tc
  kMoveText,                          // Td
  kMoveTextSetLeading,                // TD
  kSetFont,                           // Tf
  kShowText,                          // Tj
  kShowTextArray,                     // TJ
  kSetLeading,                        // TL
  kSetTextMatrix,                     // Tm
  kSetRenderingMode,                  // Tr
  kSetRise,                           // Ts
  kSetWordSpacing,                    // Tw
  kSetHorizontalScaling,              // Tz
  kCurveToFromCurrent,                // v
  kSetLineWidth,                      // w
  kClip,                              // W
  kClipEvenOdd,                       // W*
  kCurveToAtEnd,                      // y
  kNextLineShowText,                  // '
  kSetSpacingNextLineShowText,        // "
};

// kNone for a word that is no operator of a content stream.
PdfOperatorCode Pdf_LookupOperator(std::string_view text);
