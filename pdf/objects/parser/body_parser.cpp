#include "pdf/objects/parser/body_parser.h"

#include <algorithm>
#include <optional>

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

enum class DataMark { kNone, kEndStream, kEndObject, kObjectHeader };

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

size_t SkipDigits(std::string_view text, size_t at) {
  while (at < text.size() && IsDigit(text[at])) ++at;
  return at;
}

size_t SkipWhiteSpace(std::string_view text, size_t at) {
  while (at < text.size() && Pdf_IsWhiteSpace(text[at])) ++at;
  return at;
}

// "N G obj" after a blank.
bool IsObjectHeader(std::string_view text, size_t at) {
  if (at == 0 || !Pdf_IsWhiteSpace(text[at - 1])) return false;
  size_t next = SkipDigits(text, at);
  if (next == at || next == SkipWhiteSpace(text, next)) return false;
  const size_t generation = SkipWhiteSpace(text, next);
  next = SkipDigits(text, generation);
  if (next == generation || next == SkipWhiteSpace(text, next)) return false;
  return text.substr(SkipWhiteSpace(text, next)).starts_with("obj");
}

DataMark MarkAt(std::string_view text, size_t at) {
  const std::string_view rest = text.substr(at);
  if (rest.starts_with(kEndStream)) return DataMark::kEndStream;
  if (rest.starts_with(kEndObject)) return DataMark::kEndObject;
  return IsObjectHeader(text, at) ? DataMark::kObjectHeader : DataMark::kNone;
}

size_t LineEndBefore(std::string_view text, size_t at) {
  const std::string_view data = text.substr(0, at);
  return data.ends_with("\r\n") ? 2 : data.ends_with('\n') || data.ends_with('\r') ? 1 : 0;
}

struct DataEnds {
  std::optional<int64_t> last_end_stream;
  std::optional<int64_t> first_end_object;

  bool IsFound() const { return last_end_stream || first_end_object; }

  ErrCode Chosen(int64_t* end) const {
    const std::optional<int64_t> chosen = last_end_stream ? last_end_stream : first_end_object;
    if (!chosen) return kErrPdfBadStructure;
    *end = *chosen;
    return kOk;
  }
};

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
  if (length < 0 || !RangeFits(body.stream_offset, length, input_->GetSize()) ||
      !IsDataEnd(body.stream_offset, end)) {
    RETURN_IF_FAILED(FindDataEnd(body.stream_offset, &end));
  }
  *range = {.file = input_, .offset = body.stream_offset, .length = end - body.stream_offset};
  return kOk;
}

// A Length that runs over "endstream" up to "endobj" would take the keyword for data.
bool CPdfBodyParser::IsDataEnd(int64_t start, int64_t position) {
  const int64_t size = std::min<int64_t>(kWindowMargin, input_->GetSize() - position);
  if (Err_Failed(Strm_ReadRange(*input_, position, size, &window_))) return false;
  std::string_view after = AsText(window_);
  while (!after.empty() && Pdf_IsWhiteSpace(after.front())) after.remove_prefix(1);
  if (after.starts_with(kEndStream)) return true;
  if (!after.starts_with(kEndObject)) return false;

  const int64_t first = std::max<int64_t>(start, position - kWindowMargin);
  if (Err_Failed(Strm_ReadRange(*input_, first, position - first, &window_))) return false;
  std::string_view before = AsText(window_);
  while (!before.empty() && Pdf_IsWhiteSpace(before.back())) before.remove_suffix(1);
  return !before.ends_with(kEndStream);
}

// Either keyword may also stand in the data, so the data ends before the last "endstream" ahead of
// the next object, or where there is none, before the first "endobj". The line end in front of the
// keyword belongs to it. What looks like the header of an object ahead of any keyword is data.
ErrCode CPdfBodyParser::FindDataEnd(int64_t start, int64_t* end) {
  const int64_t size = input_->GetSize();
  DataEnds ends;
  for (int64_t from = start; from < size;) {
    // The bytes just before `from` tell a line end in front of a keyword or an object header.
    const int64_t read_from = std::max(start, from - 2);
    RETURN_IF_FAILED(
        Strm_ReadRange(*input_, read_from, std::min(kSearchChunk, size - read_from), &window_));
    const std::string_view chunk = AsText(window_);
    const bool is_last = read_from + std::ssize(chunk) == size;
    const size_t limit = is_last ? chunk.size() : chunk.size() - kWindowMargin;
    for (size_t at = static_cast<size_t>(from - read_from);
         (at = chunk.find_first_of("e0123456789", at)) < limit; ++at) {
      const DataMark mark = MarkAt(chunk, at);
      if (mark == DataMark::kObjectHeader && ends.IsFound()) return ends.Chosen(end);
      const int64_t data_end = read_from + static_cast<int64_t>(at - LineEndBefore(chunk, at));
      if (mark == DataMark::kEndStream) ends.last_end_stream = data_end;
      if (mark == DataMark::kEndObject && !ends.first_end_object) ends.first_end_object = data_end;
    }
    if (is_last) break;
    from = read_from + static_cast<int64_t>(limit);
  }
  return ends.Chosen(end);
}
