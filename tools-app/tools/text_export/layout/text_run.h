#pragma once

#include <memory_resource>
#include <optional>
#include <vector>

#include "tools-app/tools/text_export/layout/marks.h"
#include "tools-app/tools/text_export/layout/run_style.h"

enum class WordSpaceMode { kNone = 0, kProportional = 1, kSingle = 2 };

// The width of a space, as a part of the font size.
inline constexpr double kTextSpaceWidth = 0.245;
// A reader sees a word break at a gap of this part of a space, or more: a little more than a tenth
// of the font size, wider than the kerning of two letters and narrower than the narrowest space
// that justified text squeezes.
inline constexpr double kWordBreak = 0.43;

constexpr bool Tool_IsBlank(WChar c) { return c == ' ' || c == '\t' || c == 0xA0; }

// A piece of text along one baseline, or a picture. Runs begin as words and are joined into
// paragraphs.
class CTextRun {
 public:
  struct Segment {
    size_t length;
    const CRunStyle* style;
  };

  // One end of the baseline.
  struct End {
    TextPoint point;
    PlacementMatrix matrix;
    double advance;  // of the character there, before the matrix
  };

  // Along the baseline, before the matrix.
  struct Metrics {
    double size = 0;
    double ascent = 0;
    double width = 0;
    double first_advance = 0;
    double last_advance = 0;
    // Of a column of vertical writing, whose characters stand upright along it.
    bool vertical = false;
    // Where each unit of the text starts, from the run's start; none for a picture.
    std::span<const double> offsets;
  };

  CTextRun(WStringView text, const Metrics& metrics, const PlacementMatrix& matrix,
           const CRunStyle* style, std::pmr::memory_resource* memory);

  WStringView Text() const { return text_; }
  std::span<const Segment> Segments() const { return segments_; }
  const CRunStyle& FirstStyle() const { return *segments_.front().style; }
  const CRunStyle& LastStyle() const { return *segments_.back().style; }
  void SetFirstStyle(const CRunStyle* style) { segments_.front().style = style; }
  double LargestSize() const;
  const End& GetEnd(bool last) const { return last ? last_ : first_; }

  bool IsTurned() const { return turned_; }
  // A column of vertical writing that runs up or down the page as it is read, rather than across.
  bool IsCrosswise() const {
    return vertical_ && std::abs(first_.matrix[1]) > std::abs(first_.matrix[0]);
  }
  bool RunsDown() const { return first_.matrix[1] < 0; }
  bool StartsWithPicture() const { return FirstStyle().picture; }
  // Of a run across the page that begins with a mark, such as a vowel or tone of Thai drawn by a
  // string of its own: the mark belongs to a letter of another run.
  bool StartsWithMark() const {
    return !turned_ && (Tool_StartsWithMark(text_) || LoneAccent() != 0);
  }
  bool IsAllMarks() const;
  // Of a run that is one accent drawn as a character of its own, as over a capital, the combining
  // mark that it is over a letter; else 0.
  char32_t LoneAccent() const;
  bool StartsWithSpace() const { return !turned_ && Tool_IsBlank(text_.front()); }
  bool EndsWithSpace() const { return !turned_ && Tool_IsBlank(text_.back()); }
  bool IsSingleSpace() const { return text_.size() == 1 && Tool_IsBlank(text_.front()); }
  bool IsAllSpace() const { return std::ranges::all_of(text_, Tool_IsBlank); }
  // With `allow_blanks`, blanks may follow the first picture.
  bool IsPictureOnly(bool allow_blanks) const;

  // The edges without a blank at that end; those of a picture reach to the text beside it. A single
  // blank has them the wrong way round.
  double TrimmedLeft() const {
    if (const PlacedPicture* picture = FirstStyle().picture)
      return std::min(box.left, picture->wrap.left);
    if (!StartsWithSpace()) return box.left;
    if (text_.size() == 1) return box.right;
    return std::min(box.left + first_.matrix[0] * first_.advance, box.right);
  }
  double TrimmedRight() const {
    if (const PlacedPicture* picture = LastStyle().picture)
      return std::max(box.right, picture->wrap.right);
    if (!EndsWithSpace()) return box.right;
    if (text_.size() == 1) return box.left;
    return std::max(box.right - last_.matrix[0] * last_.advance, box.left);
  }
  double TrimmedWidth() const { return TrimmedRight() - TrimmedLeft(); }

  // Whether a reader sees a break between the words of this run and of `next`, which follows it
  // on its line.
  bool IsWordBreakBefore(const CTextRun& next) const;

  void AppendSpaces(size_t count);
  void Append(const CTextRun& other);
  void Prepend(const CTextRun& other);
  // Puts a large initial before the run's text, which keeps its line: its box across the page
  // grows, and the lines of its paragraph start beside the initial down to its baseline.
  void PrependInitial(const CTextRun& initial);
  // The same of an initial written from the right, which stands after the run's text as it is
  // shown, right of it.
  void AppendInitial(const CTextRun& initial);
  // Appends a run that begins with the marks of this one's last letter: its extent across the page,
  // and the advance of that letter, stay as they are unless letters follow the marks.
  void AppendMarks(const CTextRun& marks);
  // Puts marks that lie over a letter before the last one after that letter and the marks it has;
  // false when `x`, across the page, lies over no such letter.
  bool InsertMarks(const CTextRun& marks, double x, double tolerance);
  // Puts the text from `start` on, a line in the order it is shown, in the order it is read.
  void PutInReadingOrder(size_t start);
  // Appends the next run of the paragraph with the spaces that it needs.
  void JoinWith(const CTextRun& next, bool soft_wrap, WordSpaceMode mode);
  // Writes the soft hyphens that no joined line took away as the hyphens they are drawn as.
  void ShowSoftHyphens();

  // Of a run that begins with a large initial set down into the lines below: where those lines
  // start, right of it, and its baseline.
  std::optional<TextPoint> BesideInitial() const;

  TextBox box;
  int line = -1;

 private:
  // Held in the room that the alignment of the members leaves, as a page holds many runs.
  float beside_initial_left_ = 0;

 public:
  size_t drawn = 0;           // its place among the runs of the page, in the order they were drawn
  TextPoint paragraph_start;  // the left and top of a paragraph's first run

 private:
  double SpaceWidth() const;
  double GapBefore(const CTextRun& next) const;
  size_t CountSpacesBefore(const CTextRun& next, WordSpaceMode mode) const;
  // The unit after which marks over `x` go, or 0 for none.
  size_t FindMarkPlace(double x, double tolerance) const;
  // Puts the accent on the letter before `place`: the accented letter where there is one, else
  // the combining mark after it.
  void PutAccent(size_t place, char32_t accent);
  // The segment that holds the unit before `place` takes `count` units more.
  void WidenSegment(size_t place, size_t count);

  std::pmr::basic_string<WChar> text_;
  std::pmr::vector<Segment> segments_;
  // Across the page, where each unit of an upright run starts; empty where that is not known. On
  // the heap, not in the page's arena: four times the text's bytes, and joined runs leave their old
  // arrays behind in an arena, which would then take fresh memory from the system for every page.
  std::vector<double> lefts_;
  End first_;
  End last_;
  double size_;
  bool turned_;
  bool vertical_;
  float initial_baseline_ = 0;
};
