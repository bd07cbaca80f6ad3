#include "pdf/writer/canvas/line_breaker.h"

#include "base/text/unicode.h"

namespace {

constexpr size_t kLongestBreak = 4;  // CR LF CR LF
constexpr size_t kLongestUncutWord = 3;
constexpr double kRoundingSlack = 1e-9;

}  // namespace

CPdfLineBreaker::CPdfLineBreaker(CPdfFontList& fonts, const CPdfFont& font, const Style& style,
                                 WStringView text, size_t start)
    : fonts_(fonts),
      font_(font),
      style_(style),
      text_(text),
      position_(start),
      at_paragraph_(FollowsParagraph()) {}

bool CPdfLineBreaker::IsLineEnd(size_t index) const {
  return index < text_.size() && (text_[index] == '\r' || text_[index] == '\n');
}

bool CPdfLineBreaker::IsWordEnd(size_t index) const {
  return index >= text_.size() || text_[index] == ' ' || IsLineEnd(index);
}

void CPdfLineBreaker::SkipLineEnd(size_t* index) const {
  const WChar first = text_[(*index)++];
  if (IsLineEnd(*index) && text_[*index] != first) ++*index;
}

CPdfLineBreaker::Break CPdfLineBreaker::ReadBreak(size_t* index) const {
  using enum PdfwLineBreakMode;
  if (*index >= text_.size()) return Break::kEnd;
  if (text_[*index] == ' ') {
    if (IsLineEnd(++*index) && style_.mode == kSoftAfterSpace) SkipLineEnd(index);
    return Break::kSpace;
  }
  SkipLineEnd(index);
  if (style_.mode != kJoin && style_.mode != kSpace) return Break::kParagraph;
  if (!IsLineEnd(*index)) return style_.mode == kJoin ? Break::kJoin : Break::kSpace;
  SkipLineEnd(index);
  return Break::kParagraph;
}

bool CPdfLineBreaker::FollowsParagraph() const {
  bool follows = true;
  for (size_t index = position_ - std::min(position_, kLongestBreak); index < position_;) {
    if (IsWordEnd(index)) {
      follows = ReadBreak(&index) == Break::kParagraph;
    } else {
      follows = false;
      ++index;
    }
  }
  return follows;
}

double CPdfLineBreaker::Advance(char32_t character) const {
  return style_.spacing.Advance(fonts_.EncodeCharacter(font_, character));
}

// The end of what fits of the next word.
size_t CPdfLineBreaker::FitWord(double* room) const {
  size_t end = position_;
  while (!IsWordEnd(end)) {
    size_t next = end;
    const double advance = Advance(Str_NextCodePoint(text_, &next));
    if (advance > *room) break;
    *room -= advance;
    end = next;
  }
  return end;
}

bool CPdfLineBreaker::FitsWholeLine() const {
  double room = style_.width + kRoundingSlack;
  return IsWordEnd(FitWord(&room));
}

size_t CPdfLineBreaker::CutOverlongWord(size_t fitting_end) const {
  for (size_t end = position_; end <= position_ + kLongestUncutWord; ++end) {
    if (IsWordEnd(end)) return end;
  }
  if (fitting_end == position_) Str_NextCodePoint(text_, &fitting_end);
  return fitting_end;
}

PdfTextLine CPdfLineBreaker::NextLine() {
  PdfTextLine line{.starts_paragraph = at_paragraph_};
  while (!at_paragraph_ && !AtEnd() && text_[position_] == ' ') ReadBreak(&position_);

  const size_t start = position_;
  double room = style_.width - (at_paragraph_ ? style_.indent : 0) + kRoundingSlack;
  for (bool open = true; open && !AtEnd();) {
    size_t end = FitWord(&room);
    if (!IsWordEnd(end)) {
      if (position_ != start) break;
      // A first word that only the indent keeps from its line goes whole to the next line, which
      // leaves the indented one empty.
      if (at_paragraph_ && style_.indent > 0 && FitsWholeLine()) {
        at_paragraph_ = false;
        return line;
      }
      end = CutOverlongWord(end);
      open = false;
    }
    line.text += text_.substr(position_, end - position_);
    position_ = end;
    if (!IsWordEnd(end)) break;

    const Break kind = ReadBreak(&position_);
    if (kind == Break::kSpace) {
      line.text += ' ';
      room -= Advance(' ');
    }
    line.ends_paragraph = kind == Break::kParagraph;
    open = open && room >= 0 && !line.ends_paragraph;
  }
  at_paragraph_ = line.ends_paragraph;
  return line;
}
