#include "tools-app/tools/text_export/page_converter.h"

#include <algorithm>
#include <limits>
#include <numbers>
#include <ranges>

#include "base/error_registry.h"
#include "base/text/format.h"
#include "tools-app/model/items/page_node.h"
#include "tools-app/tools/text_export/layout/accents.h"
#include "tools-app/tools/text_export/layout/shown_order.h"
#include "tools-app/tools/text_export/layout/unseen.h"

namespace {

constexpr double kSmallestSize = 2;
constexpr double kLargestSize = 16000;
constexpr int kOutlineMode = 5;
// What the warning of a page says was left out: text, pictures or both.
std::string TooFar(bool text, size_t pictures) {
  std::string what = text ? "text" : "";
  if (pictures > 0) {
    if (text) what += " and ";
    what += pictures == 1 ? std::string("a picture") : Str_FormatA("%d pictures", pictures);
  }
  const bool are_several = pictures > 1 || (text && pictures > 0);
  return Str_FormatA(
      "it places %s 10000000 points or more from the corner of the page, and %s left out", what,
      are_several ? "they are"
      : text      ? "that text is"
                  : "that picture is");
}

// A box of the page, the crop box by default, as the text's matrices see it: those turn the page
// about its media box.
TextBox GetShownBox(const PageRecord& page, const PdfwRect& box) {
  const double right = std::max(page.media_box.left, page.media_box.right);
  const double top = std::max(page.media_box.top, page.media_box.bottom);
  const PlacementMatrix by_turns[] = {kIdentityPlacement,
                                      {0, -1, 1, 0, 0, right},
                                      {-1, 0, 0, -1, right, top},
                                      {0, 1, -1, 0, top, 0}};
  return TextBox{box.left, box.top, box.right, box.bottom}.Transformed(
      by_turns[(page.rotation / 90 % 4 + 4) % 4]);
}

// After `first`, then `second`.
PlacementMatrix Then(const PlacementMatrix& first, const PlacementMatrix& second) {
  const auto& [a, b, c, d, e, f] = second;
  return {a * first[0] + c * first[1],     b * first[0] + d * first[1],
          a * first[2] + c * first[3],     b * first[2] + d * first[3],
          a * first[4] + c * first[5] + e, b * first[4] + d * first[5] + f};
}

// The quarter turns, counterclockwise, of the direction in which an item's text runs.
int QuarterTurns(const PlacementMatrix& matrix) {
  const double turns = std::atan2(matrix[1], matrix[0]) / (std::numbers::pi / 2);
  return (static_cast<int>(std::lround(turns)) % 4 + 4) % 4;
}

}  // namespace

// Text that runs down, up or backwards on the page as it is shown is read in its own lines, as if
// the page were turned to bring it upright: by the turn that brings most characters upright.
PlacementMatrix Tool_ReadingTurn(CPdfEditDocument* document, uint32_t count, const TextBox& box) {
  TextItemRecord item;
  // Most pages have all their text upright: their items' texts need not be made to be counted.
  const auto is_upright = [&](uint32_t i) {
    return Err_Failed(PDFE_GetTextItem(document, i, &item, kTextItemMatrixOnly)) ||
           QuarterTurns(item.matrix) == 0;
  };
  if (std::ranges::all_of(std::views::iota(0u, count), is_upright)) return kIdentityPlacement;
  std::array<size_t, 4> characters{};
  for (uint32_t i = 0; i < count; ++i) {
    if (Err_Succeeded(PDFE_GetTextItem(document, i, &item, kTextItemTextOnly)))
      characters[QuarterTurns(item.matrix)] += item.text.size();
  }
  const int turns = static_cast<int>(std::ranges::max_element(characters) - characters.begin());
  if (characters[turns] == characters[0]) return kIdentityPlacement;
  const PlacementMatrix back_by[] = {
      kIdentityPlacement, {0, -1, 1, 0, 0, 0}, {-1, 0, 0, -1, 0, 0}, {0, 1, -1, 0, 0, 0}};
  PlacementMatrix turn = back_by[turns];
  // The turned page keeps its lower left corner.
  const TextBox turned = box.Transformed(turn);
  turn[4] = box.left - turned.left;
  turn[5] = box.bottom - turned.bottom;
  return turn;
}

namespace {

// Calls `visit` with the room after each glyph that is followed by another, neither a blank, until
// it answers false, and gives whether a blank stands between two glyphs before then.
template <typename Visit>
bool VisitLetterGaps(const TextItemRecord& item, Visit visit) {
  bool has_blank = false;
  bool after_glyph = false;
  for (size_t i = 0; i + 1 < item.text.size(); ++i) {
    if (Tool_IsBlank(item.text[i]) || Tool_IsBlank(item.text[i + 1])) {
      has_blank = has_blank || (after_glyph && !Tool_IsBlank(item.text[i + 1]));
      continue;
    }
    after_glyph = true;
    if (!visit(Tool_RoomAfter(item, i))) break;
  }
  return has_blank;
}

// The room that letters spaced out leave between them, as a TJ number: that between every two of
// the item's glyphs that are no blanks, where it is a word's gap already, and the same for each
// pair save those of gaps twice as wide, which part words as the item's blanks do. A word breaks
// only where the item leaves a word's gap more than that. Letters drawn apart by uneven gaps, as
// in a formula, or evenly apart with nothing to tell words by, and a few symbols set apart, are
// each a word.
double LetterSpacing(const TextItemRecord& item) {
  size_t gaps = 0;
  double least = -std::numeric_limits<double>::infinity();
  // Two letters closer than a word's gap tell at once that the item's letters are not spaced
  // out, as those of running text do at its first two.
  const bool has_blank = VisitLetterGaps(item, [&](double room) {
    ++gaps;
    least = std::max(least, room);
    return least < kWordGap;
  });
  if (gaps < 2 || !(least < kWordGap)) return 0;
  size_t word_gaps = 0;
  bool is_even = true;
  VisitLetterGaps(item, [&](double room) {
    const bool is_word_gap = room <= 2 * least;
    is_even = is_even && (is_word_gap || room >= least + kWordGap / 2);
    word_gaps += is_word_gap;
    return true;
  });
  // Most gaps are between letters, and words have two letters at least.
  const size_t letter_gaps = gaps - word_gaps;
  if (!is_even || letter_gaps < 2 || letter_gaps <= word_gaps) return 0;
  return has_blank || word_gaps > 0 ? least : 0;
}

}  // namespace

void Tool_AddWords(const TextItemRecord& item, double ascent_ratio, const CRunStyle* style,
                   CTextLayout* layout) {
  const std::vector<double>& x = item.positions;
  const size_t length = item.text.size();
  const double word_gap = kWordGap + LetterSpacing(item);
  const double scale = Tool_TextScale(item);
  std::vector<double> offsets;
  for (size_t start = 0, end = 1; end <= length; ++end) {
    const bool has_gap = end < length && Tool_RoomAfter(item, end - 1) < word_gap;
    // An accent that begins a word lies over no letter of its string, but over one drawn apart.
    const bool is_accent = end - 1 == start && !item.vertical && end < length &&
                           Tool_CombiningAccent(item.text[start]) != 0;
    if (end < length && !has_gap && !is_accent && !Tool_IsBlank(item.text[end - 1])) continue;
    // A word ends where its last glyph is drawn, without the spacing after it.
    const double last = Tool_DrawnEnd(item, end - 1, scale);
    PlacementMatrix matrix = item.matrix;
    matrix[4] += matrix[0] * x[start];
    matrix[5] += matrix[1] * x[start];
    offsets.clear();
    for (size_t i = start; i < end; ++i) offsets.push_back(x[i] - x[start]);
    layout->AddRun(WStringView(item.text).substr(start, end - start),
                   {item.font_size, item.font_size * ascent_ratio, last - x[start],
                    x[start + 1] - x[start], last - x[end - 1], item.vertical, offsets},
                   matrix, style);
    start = end;
  }
}

CPageConverter::CPageConverter(CPdfEditDocument* document, const PageConversionOptions& options)
    : document_(document), options_(options), pictures_(document, options.graphics) {
  // When this fails, so does every page.
  PDFE_BeginTextExtraction(document_);
}

CPageConverter::~CPageConverter() {
  PDFE_EndTextExtraction(document_);
  PDFE_ReleaseImageList(document_);
}

ErrCode CPageConverter::ConvertPage(uint32_t page, const PageRecord& record, CTextSink* sink,
                                    std::optional<CTextLayout>* result) {
  const TextBox shown_box = GetShownBox(record, record.crop_box);
  const ErrCode extracted = PDFE_ExtractPageText(document_, page);
  uint32_t count = 0;
  if (const ErrCode code = PDFE_GetTextItemCount(document_, &count); Err_Failed(code)) {
    result->emplace(shown_box, options_.space_mode, &memory_);
    return Err_Failed(extracted) ? extracted : code;
  }
  const PlacementMatrix turn = Tool_ReadingTurn(document_, count, shown_box);
  CTextLayout& layout = result->emplace(shown_box.Transformed(turn), options_.space_mode, &memory_);
  const TextBox media_box = GetShownBox(record, record.media_box).Transformed(turn);
  TextItemRecord item;
  for (uint32_t i = 0; i < count; ++i) {
    RETURN_IF_FAILED(PDFE_GetTextItem(document_, i, &item));
    item.matrix = Then(item.matrix, turn);
    Tool_ShowLettersOfGlyphs(item.text, item.starts_glyph);
    Tool_LeaveOutOffPage(&item, media_box);
    Tool_LeaveOutSqueezedBlanks(&item);
    Tool_PutAccentsOnLetters(&item);
    if (!item.text.empty()) AddItem(item, sink, &layout);
  }
  // A scanned page has pictures and no text.
  const bool is_rich = options_.installed_fonts != nullptr;
  ErrCode pictured = kOk;
  if (is_rich && options_.graphics.include) pictured = pictures_.AddPictures(page, turn, &layout);
  layout.Analyse(is_rich);
  if (Err_Failed(extracted) || Err_Failed(pictured))
    return Err_Failed(extracted) ? extracted : pictured;
  // Every page that was read to its end says so.
  const ErrCode warned =
      Err_IsWarning(extracted) && extracted != kWarnEditEndOfContent ? extracted : pictured;
  const size_t far_pictures = is_rich && options_.graphics.include ? pictures_.LeftOutFar() : 0;
  if (warned == kOk && (layout.LeftOutFar() || far_pictures != 0))
    return Err_FailWith(kWarnEditLeftOut, TooFar(layout.LeftOutFar(), far_pictures));
  return warned;
}

const ExportFont& CPageConverter::GetFont(uint32_t index) {
  const auto known = fonts_.find(index);
  if (known != fonts_.end()) return known->second;
  return fonts_[index] = Tool_ChooseExportFont(document_, index, options_.installed_fonts);
}

void CPageConverter::AddItem(const TextItemRecord& item, CTextSink* sink, CTextLayout* layout) {
  const double height =
      TextPoint{item.matrix[2], item.matrix[3]}.DistanceTo({}) * std::abs(item.font_size);
  if (!(height < kLargestSize) || !std::isfinite(item.horizontal_scaling)) return;
  const ExportFont& font = GetFont(item.font);
  CRunStyle style{.size = std::round(std::max(height, kSmallestSize))};
  if (options_.installed_fonts) {
    style.outlined = item.rendering_mode == kOutlineMode;
    style.font = sink->fonts.FindOrAdd(font.name);
    style.color = sink->colors.FindOrAdd(style.outlined ? item.stroke_color : item.fill_color);
    style.flags = font.style_flags;
    style.horizontal_scale = item.horizontal_scaling;
  }
  // Rounded, so that the runs of one face and size share a style.
  const double along = TextPoint{item.matrix[0], item.matrix[1]}.DistanceTo({});
  const double space =
      along * std::abs(item.font_size * item.horizontal_scaling / 100) * font.space_ratio;
  style.space = std::round(space * 100) / 100;
  Tool_AddWords(item, font.ascent_ratio, layout->FindOrAddStyle(style), layout);
}
