#pragma once

#include "base/types.h"

enum class PageRangeKind : int32_t { kNone, kAll, kFirst, kLast, kOdd, kEven, kExactly };

// Page indexes from 0, both included.
struct PageSpan {
  int32_t first = 0;
  int32_t last = 0;

  bool operator==(const PageSpan&) const = default;
};

inline constexpr uint32_t kUnknownPageCount = 0xFFFFFFFF;

// Which pages an operation takes. Spans keep their order and may repeat pages.
class CPageSelection {
 public:
  CPageSelection() = default;
  explicit CPageSelection(PageRangeKind kind) { SetKind(kind); }

  PageRangeKind GetKind() const { return kind_; }
  const std::vector<PageSpan>& GetSpans() const { return spans_; }

  // Drops the spans. An unknown kind selects nothing.
  void SetKind(PageRangeKind kind);
  // Without spans nothing is selected.
  void SetRanges(std::vector<PageSpan> spans);
  // Reads a text such as "1,3,5-12", each part by App_ReadPageRangePart. A part that is no page
  // and no range of pages selects nothing and goes to `faults`, as typed. False, with nothing
  // selected, when the text names no page.
  bool Parse(WStringView text, uint32_t page_count = kUnknownPageCount,
             std::vector<WString>* faults = nullptr);
  // Empty unless the kind is kExactly.
  WString Format() const;

  uint32_t CountPages(uint32_t page_count = kUnknownPageCount) const;
  // The spans that lie in a document of so many pages, cut to it.
  std::vector<PageSpan> ClampSpans(uint32_t page_count) const;
  // What the spans name beyond the last page of such a document, in their order.
  std::vector<PageSpan> SpansPastEnd(uint32_t page_count) const;
  // The index of each selected page of such a document, in order.
  std::vector<uint32_t> ListPages(uint32_t page_count) const;

  bool operator==(const CPageSelection&) const = default;

 private:
  PageRangeKind kind_ = PageRangeKind::kNone;
  std::vector<PageSpan> spans_;
};

// Each part of a typed page range that selects no page of a document of so many pages, one
// sentence each in the order typed: a part that is no page and no range of pages, and one that
// lies wholly past the last page. A range that runs past it is taken up to it.
std::vector<WString> Tool_DescribeUnusableRangeParts(WStringView text, uint32_t page_count);

// "All Pages", "First Page" and so on, in English.
WStringView Tool_GetPageRangeKindText(PageRangeKind kind);
