#pragma once

#include "tools-app/model/records/page_selection.h"

// The selection among the pages of an input. All pages are selected at first.
class CPageRangeList {
 public:
  virtual ~CPageRangeList() = default;

  virtual uint32_t GetPageCount() const = 0;

  const CPageSelection& GetSelection() const { return selection_; }
  void SetSelection(CPageSelection selection) { selection_ = std::move(selection); }
  PageRangeKind GetKind() const { return selection_.GetKind(); }
  void SetKind(PageRangeKind kind) { selection_.SetKind(kind); }
  // The text counts for kExactly only; false when it names no page.
  bool Set(PageRangeKind kind, WStringView text) {
    selection_.SetKind(kind);
    return kind != PageRangeKind::kExactly || selection_.Parse(text, GetPageCount());
  }

  uint32_t CountPages() const { return selection_.CountPages(GetPageCount()); }
  std::vector<uint32_t> ListPages() const { return selection_.ListPages(GetPageCount()); }
  WString Format() const { return selection_.Format(); }

  // What a list last showed for the selection; it has no effect on it.
  const WString& GetText() const { return text_; }
  void SetText(WStringView text) { text_ = text; }

 private:
  CPageSelection selection_{PageRangeKind::kAll};
  WString text_;
};
