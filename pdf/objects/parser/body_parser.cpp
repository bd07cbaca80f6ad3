#include "pdf/objects/parser/body_parser.h"

#include <algorithm>

#include "base/checked_math.h"
#include "pdf/objects/model/dictionary.h"

namespace {

constexpr int64_t kFirstWindowSize = 1024;
// A token such as "endobj" or ">>" may be told wrongly this close to the end of a window.
constexpr size_t kWindowMargin = 64;
// How far from the place that Length gives the end of a stream may stand.
constexpr int64_t kLengthTolerance = 32;

// Blanks may stand between "stream" and its line end.
size_t SkipLineEnd(std::string_view text, size_t position) {
  const size_t end = std::min(text.find_first_not_of(" \t", position), text.size());
  if (text.substr(end).starts_with("\r\n")) return end + 2;
  return end < text.size() && (text[end] == '\r' || text[end] == '\n') ? end + 1 : position;
}

}  // namespace

ErrCode CPdfBodyParser::Parse(int64_t offset, const CPdfLexer::Options& options,
                              const std::function<ErrCode(CPdfLexer&)>& parse) {
  if (offset < 0 || offset >= input_->GetSize()) return kErrPdfBadStructure;
  const int64_t available = input_->GetSize() - offset;
  for (int64_t size = kFirstWindowSize;; size *= 8) {
    RETURN_IF_FAILED(Strm_ReadRange(*input_, offset, std::min(size, available), &window_));
    CPdfLexer lexer(window_, options);
    const ErrCode code = parse(lexer);
    if (size >= available || lexer.Position() + kWindowMargin < window_.size()) return code;
  }
}

ErrCode CPdfBodyParser::ParseIndirectObject(int64_t offset, const CPdfLexer::Options& options,
                                            PdfObjectBody* body) {
  return Parse(offset, options, [&](CPdfLexer& lexer) {
    const std::optional<int64_t> number = lexer.NextInteger();
    PdfToken token;
    if (!number || !lexer.NextInteger() || Err_Failed(lexer.NextObject(&token)) ||
        !token.IsKeyword("obj")) {
      return kErrPdfBadStructure;
    }
    *body = {*number};
    RETURN_IF_FAILED(lexer.NextObject(&token));
    if (token.type != PdfToken::Type::kValue)
      return token.IsKeyword("endobj") ? kOk : kErrPdfBadStructure;
    body->value = std::move(token.value);
    lexer.CompleteReference(&body->value);

    // Only the first value counts. "obj" shows that "endobj" is missing.
    while (Err_Succeeded(lexer.NextObject(&token)) && !token.IsKeyword("endobj") &&
           !token.IsKeyword("obj")) {
      if (!token.IsKeyword("stream")) continue;
      if (body->value.Kind() != PdfObjectKind::kDictionary) return kErrPdfBadStructure;
      body->stream_offset =
          offset + static_cast<int64_t>(SkipLineEnd(AsText(window_), lexer.Position()));
      break;
    }
    return kOk;
  });
}

ErrCode CPdfBodyParser::LocateStreamData(const PdfObjectBody& body, PdfDataBuffer* range) {
  const int64_t length = body.value.AsDictionary()->Get("Length").AsInteger().value_or(-1);
  if (length < 0 || !RangeFits(body.stream_offset, length, input_->GetSize()))
    return kErrPdfBadStructure;

  // With a wrong Length, a part of the data would be saved as if it were the whole.
  const int64_t end = body.stream_offset + length;
  const int64_t first = std::max(end - kLengthTolerance, body.stream_offset);
  RETURN_IF_FAILED(Strm_ReadRange(
      *input_, first, std::min(end + kLengthTolerance, input_->GetSize()) - first, &window_));
  const std::string_view around = AsText(window_);
  if (around.find("endstream") == around.npos && around.find("endobj") == around.npos)
    return kErrPdfBadStructure;

  *range = {.file = input_, .offset = body.stream_offset, .length = length};
  return kOk;
}
