#include "tools-app/tools/hyperlinks/page_text.h"

#include "base/text/string_util.h"

namespace {

// Side by side: no farther apart than the smaller is large, and on one line whichever way it runs.
bool AreNeighbours(const TextBox& a, const TextBox& b) {
  const double gap_x = std::max(a.left, b.left) - std::min(a.right, b.right);
  const double gap_y = std::max(a.bottom, b.bottom) - std::min(a.top, b.top);
  const double width = std::min(a.Width(), b.Width());
  const double height = std::min(a.Height(), b.Height());
  return (gap_y < -height / 2 && gap_x <= std::max(width, height)) ||
         (gap_x < -width / 2 && gap_y <= height && a.Width() < a.Height() &&
          b.Width() < b.Height());
}

}  // namespace

ErrCode CPageText::Read(CPdfEditDocument* document, uint32_t page) {
  // Links are laid over the text of the page itself, not over its form fields or other annotations.
  const ErrCode extracted = PDFE_ExtractPageText(document, page, kPageTextContentOnly);
  uint32_t count = 0;
  RETURN_IF_FAILED(PDFE_GetTextItemCount(document, &count));
  for (uint32_t i = 0; i < count; ++i) {
    TextItemRecord record;
    TextFontInfoRecord font;
    RETURN_IF_FAILED(PDFE_GetTextItem(document, i, &record, kTextItemNoRotation));
    RETURN_IF_FAILED(PDFE_GetTextFontInfo(document, record.font, &font));
    if (record.text.empty()) continue;
    // Some descriptors leave both at 0.
    if (font.ascent == 0) font.ascent = TextFontInfoRecord().ascent;
    const size_t start = text_.size();
    const double scale = record.font_size / 1000;
    text_ += record.text;
    starts_item_.resize(text_.size());
    starts_item_[start] = true;
    items_.push_back(
        {std::move(record), start, font.ascent * scale, -std::abs(font.descent) * scale});
  }
  return Err_Failed(extracted) ? extracted : kOk;
}

std::vector<TextBox> CPageText::Search(WStringView text, bool case_sensitive,
                                       bool* left_out_far) const {
  const WString page = case_sensitive ? text_ : Str_ToLower(text_);
  const WString sought = case_sensitive ? WString(text) : Str_ToLower(text);
  std::vector<TextBox> boxes;
  for (size_t start = 0;
       !sought.empty() && (start = page.find(sought.front(), start)) != WString::npos;) {
    const size_t end = Match(page, sought, start);
    if (end != 0) AddBoxes(start, end, &boxes, left_out_far);
    start = std::max(end, start + 1);
  }
  return boxes;
}

size_t CPageText::Match(WStringView page, WStringView text, size_t start) const {
  size_t at = start;
  for (const WChar c : text) {
    if (at < page.size() && page[at] == c) {
      ++at;
    } else if (c != ' ' || (at < page.size() && !starts_item_[at])) {
      return 0;
    }
  }
  return at;
}

void CPageText::AddBoxes(size_t start, size_t end, std::vector<TextBox>* boxes,
                         bool* left_out_far) const {
  std::optional<TextBox> previous;
  for (auto item = std::ranges::upper_bound(items_, start, {}, &Item::start) - 1;
       item != items_.end() && item->start < end; ++item) {
    const size_t first = std::max(start, item->start) - item->start;
    const size_t last = std::min(end - item->start, item->record.text.size());
    const auto [left, right] =
        std::ranges::minmax(std::span(item->record.positions).subspan(first, last - first + 1));
    const TextBox box =
        TextBox{left, item->ascent, right, item->descent}.Transformed(item->record.matrix);
    if (!box.IsSane()) {
      if (left_out_far) *left_out_far = true;
      continue;
    }
    if (previous && AreNeighbours(*previous, box)) {
      boxes->back() = boxes->back().Union(box);
    } else {
      boxes->push_back(box);
    }
    previous = box;
  }
}
