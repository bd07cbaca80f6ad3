#include "pdf/edit/overlay/content_depth_scanner.h"

#include <algorithm>

#include "pdf/edit/content/content_reader.h"
#include "pdf/edit/document/object_util.h"
#include "pdf/objects/color/color_cache.h"
#include "pdf/objects/content/operators.h"
#include "pdf/objects/model/page.h"
#include "pdf/objects/parser/lexer.h"

namespace {

using enum PdfOperatorCode;

constexpr PdfOperatorCode kStateOperators[] = {kConcatMatrix,      kSetStrokeColorSpace,
                                               kSetFillColorSpace, kSetDash,
                                               kSetStrokeGray,     kSetFillGray,
                                               kSetGraphicsState,  kSetFlatness,
                                               kSetLineJoin,       kSetLineCap,
                                               kSetStrokeCmyk,     kSetFillCmyk,
                                               kSetMiterLimit,     kSetStrokeRgb,
                                               kSetFillRgb,        kSetIntent,
                                               kSetStrokeColor,    kSetFillColor,
                                               kSetStrokeColorN,   kSetFillColorN,
                                               kSetCharSpacing,    kMoveTextSetLeading,
                                               kSetFont,           kSetLeading,
                                               kSetRenderMode,     kSetRise,
                                               kSetWordSpacing,    kSetHorizontalScale,
                                               kSetLineWidth,      kClip,
                                               kEvenOddClip,       kSetSpacingShowText};

std::string Repeat(std::string_view line, int64_t count) {
  std::string text;
  while (count-- > 0) text += line;
  return text;
}

ErrCode InsertStream(CPdfDocument* document, std::string_view text, CPdfArray& contents,
                     size_t index) {
  if (text.empty()) return kOk;
  CPdfIndirectObject* stream = nullptr;
  RETURN_IF_FAILED(Pdf_NewStreamObject(document, {}, ToBytes(AsBytes(text)), &stream));
  contents.insert(contents.begin() + static_cast<ptrdiff_t>(index), CPdfObject::Reference(stream));
  return kOk;
}

}  // namespace

ErrCode CContentDepthScanner::ScanPage(CPdfDictionary& page) {
  *this = {};
  Bytes content;
  const ErrCode read = Pdf_ReadPageContent(page, &content);
  RETURN_IF_FAILED(read);
  ScanBytes(content, CPdfPage(page).GetResources());
  return read;
}

void CContentDepthScanner::ScanBytes(ByteSpan content, const CPdfDictionary* resources) {
  // Inline images may name the page's colour spaces, which tell how long their data is.
  CPdfColorCache colors;
  CPdfLexer lexer(content, {.inline_images = true,
                            .named_color_spaces = Edt_CountNamedSpaces(resources, colors)});
  for (PdfToken token; lexer.NextObject(&token) != kErrPdfEndOfData;) {
    if (token.type != PdfToken::Type::kKeyword) continue;
    const PdfOperatorCode code = Pdf_LookupOperator(token.text);
    if (code == kSave) ++depth_;
    if (code == kRestore) min_depth_ = std::min(min_depth_, --depth_);
    if (depth_ <= min_depth_ && std::ranges::count(kStateOperators, code) > 0)
      lowest_state_depth_ = depth_;
  }
}

ErrCode CContentDepthScanner::WrapPage(CPdfDocument* document, CPdfDictionary& page,
                                       std::string_view leading, std::string_view trailing) const {
  const int64_t pairs = -(lowest_state_depth_ <= min_depth_ ? lowest_state_depth_ - 1 : min_depth_);
  CPdfArray& contents = Pdf_GetOwnArray(page, "Contents");
  RETURN_IF_FAILED(InsertStream(
      document, std::string(leading) + Repeat("q\n", pairs + std::max<int64_t>(-depth_, 0)),
      contents, 0));
  return InsertStream(document,
                      Repeat("Q\n", pairs + std::max<int64_t>(depth_, 0)).append(trailing),
                      contents, contents.size());
}
