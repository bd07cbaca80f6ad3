#include "pdf/objects/parser/body_parser.h"

#include <algorithm>

#include "base/checked_math.h"
#include "pdf/objects/model/dictionary.h"

namespace {

constexpr int64_t kFirstWindowSize = 1024;
// A token such as "endobj" or ">>" may be told wrongly this close to the end of a window.
constexpr size_t kWindowMargin = 64;
constexpr int64_t kSearchChunk = 1 << 16;
constexpr std::string_view kEndStream = "endstream";
constexpr std::string_view kEndObject = "endobj";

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

// Writers get Length wrong more often than they leave out "endstream", so where the two disagree,
// the keyword tells where the data ends.
ErrCode CPdfBodyParser::LocateStreamData(const PdfObjectBody& body, PdfDataBuffer* range) {
  const int64_t length = body.value.AsDictionary()->Get("Length").AsInteger().value_or(-1);
  int64_t end = body.stream_offset + length;
  if (length < 0 || !RangeFits(body.stream_offset, length, input_->GetSize()) || !IsDataEnd(end)) {
    RETURN_IF_FAILED(FindDataEnd(body.stream_offset, &end));
  }
  *range = {.file = input_, .offset = body.stream_offset, .length = end - body.stream_offset};
  return kOk;
}

bool CPdfBodyParser::IsDataEnd(int64_t position) {
  const int64_t size = std::min<int64_t>(kWindowMargin, input_->GetSize() - position);
  if (Err_Failed(Strm_ReadRange(*input_, position, size, &window_))) return false;
  std::string_view after = AsText(window_);
  while (!after.empty() && Pdf_IsWhiteSpace(after.front())) after.remove_prefix(1);
  return after.starts_with(kEndStream) || after.starts_with(kEndObject);
}

// The data ends before the first "endstream", or "endobj" where that is missing, and the line end
// in front of it belongs to the keyword.
ErrCode CPdfBodyParser::FindDataEnd(int64_t start, int64_t* end) {
  const int64_t size = input_->GetSize();
  // Wide enough that a later chunk never finds a keyword that an earlier one cut, so that the line
  // end in front of it is always in the chunk.
  constexpr int64_t kOverlap = 2 * std::ssize(kEndStream);
  for (int64_t from = start; from < size; from += kSearchChunk - kOverlap) {
    RETURN_IF_FAILED(Strm_ReadRange(*input_, from, std::min(kSearchChunk, size - from), &window_));
    const std::string_view chunk = AsText(window_);
    const size_t found = std::min(chunk.find(kEndStream), chunk.find(kEndObject));
    if (found == chunk.npos) continue;
    const std::string_view data = chunk.substr(0, found);
    const size_t line_end = data.ends_with("\r\n")                         ? 2
                            : data.ends_with('\n') || data.ends_with('\r') ? 1
                                                                           : 0;
    *end = from + static_cast<int64_t>(found - line_end);
    return kOk;
  }
  return kErrPdfBadStructure;
}
