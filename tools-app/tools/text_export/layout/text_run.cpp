#include "tools-app/tools/text_export/layout/text_run.h"

#include "base/checked_math.h"
#include "base/text/unicode.h"
#include "tools-app/tools/text_export/layout/accents.h"
#include "tools-app/tools/text_export/layout/presentation_forms.h"
#include "tools-app/tools/text_export/layout/shown_order.h"

namespace {

constexpr double kSkewTolerance = 0.00001;
constexpr size_t kMaxSpaces = 256;
constexpr double kStepPerSpace = 1.45;

// A line that ends, or starts, with one of these is continued without a space.
constexpr WChar kSoftHyphen = 0xAD;
constexpr WStringView kJoiningEnds = W("\t (-[{\u00A0");
constexpr WStringView kJoiningStarts = W("\t ,:\u00A0");

}  // namespace

CTextRun::CTextRun(WStringView text, const Metrics& metrics, const PlacementMatrix& matrix,
                   const CRunStyle* style, std::pmr::memory_resource* memory)
    : box(TextBox{0, metrics.ascent, metrics.width, metrics.ascent - metrics.size}.Transformed(
          matrix)),
      text_(text, memory),
      segments_({{text.size(), style}}, memory),
      first_{TextPoint{}.Transformed(matrix), matrix, metrics.first_advance},
      last_{TextPoint{metrics.width, 0}.Transformed(matrix), matrix, metrics.last_advance},
      size_(metrics.size),
      turned_(std::abs(matrix[1]) > kSkewTolerance || std::abs(matrix[2]) > kSkewTolerance ||
              matrix[0] * metrics.size < 0),
      vertical_(metrics.vertical) {
  if (!turned_ && metrics.offsets.size() == text_.size()) {
    lefts_.reserve(text_.size());
    for (const double offset : metrics.offsets) lefts_.push_back(matrix[4] + matrix[0] * offset);
  }
  Tool_PutSignsAfterConsonants(text_, lefts_);
}

double CTextRun::LargestSize() const {
  double size = 0;
  for (const Segment& segment : segments_) size = std::max(size, segment.style->size);
  return size;
}

bool CTextRun::IsPictureOnly(bool allow_blanks) const {
  size_t start = 0;
  for (const Segment& segment : segments_) {
    const WStringView text = Text().substr(start, segment.length);
    if (!segment.style->picture &&
        !(allow_blanks && start > 0 && std::ranges::all_of(text, Tool_IsBlank))) {
      return false;
    }
    start += segment.length;
  }
  return true;
}

void CTextRun::AppendSpaces(size_t count) {
  if (count == 0 || LastStyle().picture) return;
  text_.append(count, ' ');
  if (!lefts_.empty()) lefts_.insert(lefts_.end(), count, box.right);
  segments_.back().length += count;
  last_.advance = size_ * kTextSpaceWidth;
}

void CTextRun::Append(const CTextRun& other) {
  if (!lefts_.empty() && !other.lefts_.empty()) {
    lefts_.insert(lefts_.end(), other.lefts_.begin(), other.lefts_.end());
  } else {
    lefts_.clear();
  }
  text_ += other.text_;
  for (const Segment& segment : other.segments_) {
    if (segment.style == segments_.back().style && !segment.style->picture) {
      segments_.back().length += segment.length;
    } else {
      segments_.push_back(segment);
    }
  }
  last_ = other.last_;
  size_ = other.size_;
  box = box.Union(other.box);
}

char32_t CTextRun::LoneAccent() const {
  return !turned_ && text_.size() == 1 ? Tool_CombiningAccent(text_.front()) : 0;
}

bool CTextRun::IsAllMarks() const {
  if (LoneAccent()) return true;
  for (size_t index = 0; index < text_.size();) {
    if (!Tool_IsMark(Str_NextCodePoint(text_, &index))) return false;
  }
  return true;
}

void CTextRun::AppendMarks(const CTextRun& marks) {
  if (const char32_t accent = marks.LoneAccent()) {
    PutAccent(text_.size(), accent);
    return;
  }
  const End last = last_;
  const double size = size_;
  const TextBox box_before = box;
  Append(marks);
  box.left = box_before.left;
  if (marks.IsAllMarks()) {
    last_ = last;
    size_ = size;
    box.right = box_before.right;
  }
}

// A letter spans from its start to where the next letter starts; a mark at the very start of a
// letter belongs to the letter before it.
size_t CTextRun::FindMarkPlace(double x, double tolerance) const {
  bool in_letter = false;  // the last unit read is of a letter that begins before `x`
  size_t place = 0;        // the end of that letter and its marks
  for (size_t index = 0; index < text_.size();) {
    const size_t start = index;
    const char32_t c = Str_NextCodePoint(text_, &index);
    if (Tool_IsMark(c)) {
      if (in_letter) place = index;
      continue;
    }
    if (in_letter && x <= lefts_[start] + tolerance) return place;
    const bool blank = c <= UINT16_MAX && Tool_IsBlank(static_cast<WChar>(c));
    in_letter = !blank && x > lefts_[start] + tolerance;
    place = index;
  }
  return 0;  // past the start of the last letter, or before the first
}

bool CTextRun::InsertMarks(const CTextRun& marks, double x, double tolerance) {
  if (lefts_.empty() || marks.text_.empty()) return false;
  const size_t place = FindMarkPlace(x, tolerance);
  if (place == 0) return false;
  if (const char32_t accent = marks.LoneAccent()) {
    PutAccent(place, accent);
    return true;
  }
  text_.insert(place, marks.text_);
  lefts_.insert(lefts_.begin() + static_cast<ptrdiff_t>(place), marks.text_.size(),
                lefts_[place - 1]);
  WidenSegment(place, marks.text_.size());
  return true;
}

void CTextRun::PutAccent(size_t place, char32_t accent) {
  if (place == 0) return;
  if (const char32_t composed = Tool_ComposeAccent(text_[place - 1], accent)) {
    text_[place - 1] = static_cast<WChar>(composed);
    return;
  }
  text_.insert(place, 1, static_cast<WChar>(accent));
  if (!lefts_.empty())
    lefts_.insert(lefts_.begin() + static_cast<ptrdiff_t>(place), lefts_[place - 1]);
  WidenSegment(place, 1);
}

// Marks take the style of their letter.
void CTextRun::WidenSegment(size_t place, size_t count) {
  size_t end = 0;
  for (Segment& segment : segments_) {
    end += segment.length;
    if (place <= end) {
      segment.length += count;
      break;
    }
  }
}

// A presentation form is read as its letters, in their order, once the line is read from the right.
void CTextRun::PutInReadingOrder(size_t start) {
  if (start >= text_.size()) return;
  const std::vector<size_t> order = Tool_ReadingOrder(std::span(text_).subspan(start));
  if (order.empty()) return;
  // Each unit takes its style and its place along.
  std::vector<const CRunStyle*> styles;
  for (const Segment& segment : segments_)
    styles.insert(styles.end(), segment.length, segment.style);
  const std::pmr::basic_string<WChar> shown = text_;
  const std::vector<double> lefts = lefts_;
  const bool has_lefts = lefts_.size() == text_.size();
  text_.resize(start);
  if (has_lefts) lefts_.resize(start);
  std::vector<const CRunStyle*> read(styles.begin(), styles.begin() + start);
  const auto take = [&](WChar c, size_t from) {
    text_.push_back(c);
    if (has_lefts) lefts_.push_back(lefts[from]);
    read.push_back(styles[from]);
  };
  for (const size_t i : order) {
    const size_t from = start + i;
    const std::span<const uint16_t> letters = Tool_PresentationFormLetters(shown[from]);
    if (letters.empty()) take(shown[from], from);
    for (const uint16_t letter : letters) take(static_cast<WChar>(letter), from);
  }
  segments_.clear();
  for (const CRunStyle* style : read) {
    if (segments_.empty() || segments_.back().style != style) {
      segments_.push_back({1, style});
    } else {
      ++segments_.back().length;
    }
  }
}

void CTextRun::Prepend(const CTextRun& other) {
  if (!lefts_.empty() && !other.lefts_.empty()) {
    lefts_.insert(lefts_.begin(), other.lefts_.begin(), other.lefts_.end());
  } else {
    lefts_.clear();
  }
  text_.insert(0, other.text_);
  auto end = other.segments_.end();
  if (other.segments_.back().style == segments_.front().style)
    segments_.front().length += (--end)->length;
  segments_.insert(segments_.begin(), other.segments_.begin(), end);
  first_ = other.first_;
  box = box.Union(other.box);
}

std::optional<TextPoint> CTextRun::BesideInitial() const {
  if (beside_initial_left_ == 0 && initial_baseline_ == 0) return std::nullopt;
  return TextPoint{beside_initial_left_, initial_baseline_};
}

void CTextRun::PrependInitial(const CTextRun& initial) {
  const TextBox own = box;
  const End first = first_;
  beside_initial_left_ = static_cast<float>(TrimmedLeft());
  initial_baseline_ = static_cast<float>(initial.first_.point.y);
  Prepend(initial);
  box.top = own.top;
  box.bottom = own.bottom;
  first_ = first;
  first_.point.x = initial.first_.point.x;
}

void CTextRun::AppendInitial(const CTextRun& initial) {
  const TextBox own = box;
  const End last = last_;
  initial_baseline_ = static_cast<float>(initial.first_.point.y);
  Append(initial);
  box.top = own.top;
  box.bottom = own.bottom;
  last_ = last;
  last_.point.x = initial.last_.point.x;
}

double CTextRun::SpaceWidth() const { return LastStyle().size * kTextSpaceWidth; }

double CTextRun::GapBefore(const CTextRun& next) const {
  return next.TrimmedLeft() - TrimmedRight();
}

bool CTextRun::IsWordBreakBefore(const CTextRun& next) const {
  return EndsWithSpace() || next.StartsWithSpace() || GapBefore(next) >= SpaceWidth() * kWordBreak;
}

size_t CTextRun::CountSpacesBefore(const CTextRun& next, WordSpaceMode mode) const {
  const double gap = GapBefore(next);
  if (gap < SpaceWidth() * kWordBreak) return 0;
  const size_t present = EndsWithSpace() + next.StartsWithSpace();
  // A word break is one space, but where the mode measures it out, in spaces of the face where
  // its space is known, so that the columns of a fixed face line up.
  const double step = LastStyle().space > 0 ? LastStyle().space : SpaceWidth() * kStepPerSpace;
  const size_t wanted = mode == WordSpaceMode::kNone || mode == WordSpaceMode::kSingle
                            ? 1
                            : std::clamp<size_t>(RoundCast<size_t>(gap / step), 1, kMaxSpaces);
  return wanted - std::min(wanted, present);
}

// Every unit is written, which lets the compiler take several at a time.
void CTextRun::ShowSoftHyphens() {
  for (WChar& c : text_) c = c == kSoftHyphen ? WChar{'-'} : c;
}

void CTextRun::JoinWith(const CTextRun& next, bool soft_wrap, WordSpaceMode mode) {
  // A soft hyphen is seen only where its line ends unjoined.
  if (soft_wrap && text_.back() == kSoftHyphen && segments_.back().length > 1 &&
      !LastStyle().picture) {
    text_.pop_back();
    if (!lefts_.empty()) lefts_.pop_back();
    --segments_.back().length;
    return Append(next);
  }
  // Every mode keeps words apart; a line that ends in a hyphen runs on into the next.
  if (!LastStyle().picture && !next.StartsWithPicture()) {
    const bool needs_space = kJoiningEnds.find(text_.back()) == WStringView::npos &&
                             kJoiningStarts.find(next.text_.front()) == WStringView::npos;
    AppendSpaces(soft_wrap ? needs_space : CountSpacesBefore(next, mode));
  }
  Append(next);
}
