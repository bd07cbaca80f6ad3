#include "tools-app/pages/bookmarks/bookmark_outline.h"

#include <algorithm>

#include "base/text/string_util.h"
#include "tools-app/settings/command_line/input_set.h"

namespace {

void InsertMoved(CItemArray& list, ptrdiff_t position, const std::vector<ItemPtr>& bookmarks) {
  for (const ItemPtr& bookmark : bookmarks) {
    list.InsertAt(position++, bookmark);
    bookmark->As<CBookmarkItem>()->MarkMoved();
  }
}

// Takes from the end, so that nothing has to shift for long.
template <typename Predicate>
std::vector<ItemPtr> TakeIf(CItemArray& list, Predicate wanted) {
  std::vector<ItemPtr> taken;
  for (size_t i = list.size(); i-- > 0;) {
    if (wanted(*list[i]->As<CBookmarkItem>())) taken.push_back(list.Take(i));
  }
  std::reverse(taken.begin(), taken.end());
  return taken;
}

}  // namespace

void Ui_WalkBookmarks(const CItemArray& bookmarks,
                      const std::function<bool(CBookmarkItem& bookmark, int level)>& visit) {
  std::vector<std::pair<const CItemArray*, size_t>> path = {{&bookmarks, 0}};
  while (!path.empty()) {
    auto& [list, next] = path.back();
    if (next == list->size()) {
      path.pop_back();
      continue;
    }
    CBookmarkItem& bookmark = *(*list)[next++]->As<CBookmarkItem>();
    if (visit(bookmark, static_cast<int>(path.size()) - 1) && bookmark.GetChildCount() != 0) {
      path.emplace_back(&bookmark.GetChildList(), 0);
    }
  }
}

void CBookmarkOutline::SetItems(CItemArray* bookmarks) {
  bookmarks_ = bookmarks;
  Rebuild();
  ClearSelection();
}

std::vector<CBookmarkItem*> CBookmarkOutline::Selection() const {
  std::vector<CBookmarkItem*> selection;
  for (const Row& row : rows_) {
    if (row.bookmark->HasState(kStateSelected)) selection.push_back(row.bookmark);
  }
  return selection;
}

void CBookmarkOutline::SetExpanded(int row, bool expanded) {
  if (!HasRow(row)) return;
  CBookmarkItem& bookmark = *rows_[row].bookmark;
  if (bookmark.GetChildCount() == 0 || bookmark.HasState(kStateExpanded) == expanded) return;
  for (int below = row + 1; HasRow(below) && rows_[below].level > rows_[row].level; ++below) {
    rows_[below].bookmark->SetSelected(false);
  }
  bookmark.SetChecked(expanded);
  Rebuild();
  if (bookmark.HasState(kStateSelected)) ClickRow(row);
}

void CBookmarkOutline::ClickRow(int row, bool toggle, bool extend) {
  if (!HasRow(row)) return;
  CBookmarkItem& clicked = *rows_[row].bookmark;
  const bool keeps_anchor = extend && HasRow(anchor_);
  const int other_end = keeps_anchor ? anchor_ : row;
  for (int i = 0; i < RowCount(); ++i) {
    CBookmarkItem& bookmark = *rows_[i].bookmark;
    const bool selected = toggle ? bookmark.HasState(kStateSelected) != (i == row)
                                 : i >= std::min(row, other_end) && i <= std::max(row, other_end);
    bookmark.SetSelected(selected && bookmark.GetParentBookmark() == clicked.GetParentBookmark());
  }
  if (!keeps_anchor) anchor_ = clicked.HasState(kStateSelected) ? row : -1;
}

void CBookmarkOutline::SelectItem(CBookmarkItem* bookmark) {
  if (!bookmark) return ClearSelection();
  for (auto* above = bookmark->GetParentBookmark(); above; above = above->GetParentBookmark()) {
    above->SetChecked(true);
  }
  Rebuild();
  ClickRow(bookmark->order);
}

CBookmarkItem* CBookmarkOutline::Find(WStringView pattern, const CBookmarkItem* after) const {
  if (!bookmarks_) return nullptr;
  const WString folded = Str_ToLower(pattern);
  CBookmarkItem* hit = nullptr;
  Ui_WalkBookmarks(*bookmarks_, [&](CBookmarkItem& bookmark, int) {
    if (!hit && !after && App_MatchWildcard(folded, Str_ToLower(bookmark.title))) hit = &bookmark;
    if (&bookmark == after) after = nullptr;
    return !hit;
  });
  return hit;
}

bool CBookmarkOutline::AddItem(std::shared_ptr<CBookmarkItem> bookmark) {
  if (!bookmarks_ || bookmark->title.empty()) return false;
  bookmark->MarkNew();
  if (const auto selection = Selection(); selection.empty()) {
    bookmarks_->Add(bookmark);
  } else {
    CItemArray& list = ListOf(*selection.back());
    list.InsertAt(list.IndexOf(selection.back()) + 1, bookmark);
  }
  SelectItem(bookmark.get());
  return true;
}

void CBookmarkOutline::DeleteSelected() {
  const auto selection = Selection();
  if (selection.empty()) return;
  const int first_row = selection.front()->order;
  TakeSelection();
  Rebuild();
  ClickRow(std::min(first_row, RowCount() - 1));
}

void CBookmarkOutline::ReplaceAll(std::span<const ItemPtr> bookmarks) {
  rows_.clear();
  bookmarks_->DeleteAll();
  for (const ItemPtr& bookmark : bookmarks) bookmarks_->Add(bookmark);
  Rebuild();
}

bool CBookmarkOutline::CanDrop(BookmarkDropTarget target) const {
  const auto selection = Selection();
  if (target.row == BookmarkDropTarget::kTopBand) return selection.size() == 1 && RowCount() > 1;
  if (selection.empty() || !HasRow(target.row)) return false;
  int end = selection.back()->order + 1;
  while (HasRow(end) && rows_[end].level > rows_[selection.back()->order].level) ++end;
  return target.row < selection.front()->order || target.row >= end;
}

void CBookmarkOutline::Drop(BookmarkDropTarget target) {
  if (!CanDrop(target)) return;
  const std::vector<ItemPtr> moved = TakeSelection();
  if (target.row == BookmarkDropTarget::kTopBand) {
    CItemArray& children = moved[0]->GetChildList();
    InsertMoved(children, std::ssize(children), TakeIf(*bookmarks_, [](auto&) { return true; }));
    InsertMoved(*bookmarks_, 0, moved);
    moved[0]->As<CBookmarkItem>()->SetChecked(true);
  } else if (CBookmarkItem& place = *rows_[target.row].bookmark; target.as_child) {
    InsertMoved(place.GetChildList(), 0, moved);
    place.SetChecked(true);
  } else {
    InsertMoved(ListOf(place), ListOf(place).IndexOf(&place) + 1, moved);
  }
  Rebuild();
}

void CBookmarkOutline::Rebuild() {
  const CBookmarkItem* anchored = HasRow(anchor_) ? rows_[anchor_].bookmark : nullptr;
  anchor_ = -1;
  rows_.clear();
  if (!bookmarks_) return;
  Ui_WalkBookmarks(*bookmarks_, [&](CBookmarkItem& bookmark, int level) {
    if (&bookmark == anchored) anchor_ = RowCount();
    bookmark.order = RowCount();
    rows_.push_back({&bookmark, level});
    return bookmark.HasState(kStateExpanded);
  });
}

void CBookmarkOutline::ClearSelection() {
  for (const Row& row : rows_) row.bookmark->SetSelected(false);
  anchor_ = -1;
}

CItemArray& CBookmarkOutline::ListOf(const CBookmarkItem& bookmark) const {
  CBookmarkItem* parent = bookmark.GetParentBookmark();
  return parent ? parent->GetChildList() : *bookmarks_;
}

std::vector<ItemPtr> CBookmarkOutline::TakeSelection() {
  return TakeIf(ListOf(*Selection().front()),
                [](const CBookmarkItem& bookmark) { return bookmark.HasState(kStateSelected); });
}
