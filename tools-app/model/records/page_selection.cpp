#include "tools-app/model/records/page_selection.h"

#include <algorithm>

#include "base/checked_math.h"
#include "base/text/format.h"
#include "base/text/string_util.h"
#include "tools-app/settings/app_util.h"

namespace {}  // namespace

void CPageSelection::SetKind(PageRangeKind kind) {
  spans_.clear();
  const bool known = kind >= PageRangeKind::kNone && kind <= PageRangeKind::kExactly;
  kind_ = known ? kind : PageRangeKind::kNone;
}

void CPageSelection::SetRanges(std::vector<PageSpan> spans) {
  spans_ = std::move(spans);
  kind_ = spans_.empty() ? PageRangeKind::kNone : PageRangeKind::kExactly;
}

bool CPageSelection::Parse(WStringView text, uint32_t page_count, std::vector<WString>* faults) {
  const int32_t last_page = ClampCast<int32_t>(page_count);
  std::vector<PageSpan> spans;
  for (const WStringView part : Str_Split(text, W(",;"), true)) {
    if (Str_Trim(part).empty()) continue;
    const std::optional<PageRangePart> pages = App_ReadPageRangePart(part);
    if (!pages) {
      if (faults) faults->emplace_back(Str_Trim(part));
      continue;
    }
    // A range written backwards takes the same pages.
    const auto [first, last] = std::minmax(pages->first, pages->last);
    if (last >= 1 && first <= last_page)
      spans.push_back({std::max(first, 1) - 1, std::min(last, last_page) - 1});
  }
  SetRanges(std::move(spans));
  return !spans_.empty();
}

WString CPageSelection::Format() const {
  WString text;
  for (const PageSpan& span : spans_) {
    if (!text.empty()) text += W(", ");
    text += Str_Format(span.first == span.last ? W("%d") : W("%d-%d"), span.first + int64_t{1},
                       span.last + int64_t{1});
  }
  return text;
}

uint32_t CPageSelection::CountPages(uint32_t page_count) const {
  if (kind_ == PageRangeKind::kNone) return 0;
  if (kind_ == PageRangeKind::kExactly) {
    int64_t count = 0;
    for (const PageSpan& span : ClampSpans(page_count)) count += span.last - span.first + 1;
    return ClampCast<uint32_t>(count);
  }
  if (page_count == 0 || page_count == kUnknownPageCount || kind_ == PageRangeKind::kAll) {
    return page_count;
  }
  if (kind_ == PageRangeKind::kOdd) return page_count - page_count / 2;
  return kind_ == PageRangeKind::kEven ? page_count / 2 : 1;
}

std::vector<PageSpan> CPageSelection::ClampSpans(uint32_t page_count) const {
  std::vector<PageSpan> clamped;
  for (const PageSpan& span : spans_) {
    const PageSpan cut{std::max(span.first, 0),
                       std::min(span.last, ClampCast<int32_t>(page_count) - 1)};
    if (cut.first <= cut.last) clamped.push_back(cut);
  }
  return clamped;
}

std::vector<PageSpan> CPageSelection::SpansPastEnd(uint32_t page_count) const {
  std::vector<PageSpan> past;
  if (kind_ != PageRangeKind::kExactly) return past;
  const int32_t end = ClampCast<int32_t>(page_count);
  for (const PageSpan& span : spans_) {
    if (span.last >= end) past.push_back({std::max(span.first, end), span.last});
  }
  return past;
}

std::vector<uint32_t> CPageSelection::ListPages(uint32_t page_count) const {
  std::vector<uint32_t> pages;
  if (kind_ == PageRangeKind::kExactly) {
    for (const PageSpan& span : ClampSpans(page_count)) {
      for (int32_t page = span.first; page <= span.last; ++page) pages.push_back(page);
    }
    return pages;
  }
  const uint32_t step = kind_ == PageRangeKind::kOdd || kind_ == PageRangeKind::kEven ? 2 : 1;
  const uint32_t first =
      kind_ == PageRangeKind::kLast ? page_count - 1 : kind_ == PageRangeKind::kEven;
  const uint32_t count = page_count == kUnknownPageCount ? 0 : CountPages(page_count);
  for (uint32_t i = 0; i < count; ++i) pages.push_back(first + i * step);
  return pages;
}

WStringView Tool_GetPageRangeKindText(PageRangeKind kind) {
  constexpr WStringView kTexts[] = {W("None"),         W("All Pages"), W("First Page"),
                                    W("Last Page"),    W("Odd Pages"), W("Even Pages"),
                                    W("Page Range(s)")};
  return kTexts[static_cast<size_t>(CPageSelection(kind).GetKind())];
}

std::vector<WString> Tool_DescribeUnusableRangeParts(WStringView text, uint32_t page_count) {
  std::vector<WString> lines;
  for (const WStringView part : Str_Split(text, W(",;"), true)) {
    const WStringView shown = Str_Trim(part);
    if (shown.empty()) continue;
    CPageSelection selection;
    std::vector<WString> faults;
    selection.Parse(part, kUnknownPageCount, &faults);
    if (!faults.empty()) {
      lines.push_back(Str_Format(W("'%s' is no page and no range of pages."), shown));
      continue;
    }
    if (page_count != kUnknownPageCount && !selection.SpansPastEnd(page_count).empty() &&
        selection.CountPages(page_count) == 0) {
      lines.push_back(Str_Format(page_count == 1 ? W("'%s' lies past the end of the file, which "
                                                     "has one page.")
                                                 : W("'%s' lies past the end of the file, which "
                                                     "has %u pages."),
                                 shown, page_count));
    }
  }
  return lines;
}
