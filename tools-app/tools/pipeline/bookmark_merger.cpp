#include "tools-app/tools/pipeline/bookmark_merger.h"

#include <algorithm>
#include <span>
#include <unordered_set>

#include "tools-app/model/items/page_node.h"
#include "tools-app/tools/pipeline/bookmark_io.h"

namespace {

constexpr uint32_t kTopLevel = 0xFFFFFFFF;

}  // namespace

// The bookmarks of one source in outline order, where a bookmark's descendants follow it.
class CBookmarkMerger::CSourceIndex {
 public:
  struct Entry {
    CBookmarkItem* bookmark;
    uint32_t parent;  // kTopLevel, or an earlier place
    uint32_t end;     // the place after its last descendant
  };

  explicit CSourceIndex(CDocumentItem& source) : source_(source) {
    ListEntries();
    PlaceGroups();
  }

  bool IsEmpty() const { return entries_.empty(); }
  CDocumentItem& Source() const { return source_; }
  const Entry& operator[](uint32_t place) const { return entries_[place]; }

  std::optional<uint32_t> PlaceOf(const CBookmarkItem* bookmark) const {
    const auto found = places_.find(bookmark);
    return found == places_.end() ? std::nullopt : std::optional(found->second);
  }

  // The first places of the groups of bookmarks without pages that go with the page.
  std::span<const uint32_t> GroupsAt(uint32_t page) const {
    const auto found = anchored_.find(page);
    return found == anchored_.end() ? std::span<const uint32_t>() : found->second;
  }
  std::span<const uint32_t> UnplacedGroups() const { return unplaced_; }

  void AddWithAncestors(uint32_t place, std::unordered_set<uint32_t>* wanted) const {
    for (; place != kTopLevel && wanted->insert(place).second; place = entries_[place].parent)
      continue;
  }
  void AddGroup(uint32_t first, std::unordered_set<uint32_t>* wanted) const {
    for (uint32_t place = first + 1; place < entries_[first].end; ++place) wanted->insert(place);
    AddWithAncestors(first, wanted);
  }

 private:
  bool HasPage(uint32_t place) const { return !entries_[place].bookmark->GetPages().empty(); }
  uint32_t PageOf(uint32_t place) const {
    return entries_[place].bookmark->GetPages().front()->number;
  }
  // Neither the bookmark nor any below it leads to a page.
  bool IsPageless(uint32_t place) const { return next_page_[place] >= entries_[place].end; }

  void ListEntries() {
    std::vector<std::pair<CBookmarkItem*, uint32_t>> pending;
    const auto push_children = [&](CItemArray& list, uint32_t parent) {
      const std::vector<CBookmarkItem*> children = list.All<CBookmarkItem>();
      for (auto child = children.rbegin(); child != children.rend(); ++child)
        pending.emplace_back(*child, parent);
    };
    push_children(Tool_GetBookmarkList(source_), kTopLevel);
    while (!pending.empty()) {
      const auto [bookmark, parent] = pending.back();
      pending.pop_back();
      const auto place = static_cast<uint32_t>(entries_.size());
      entries_.push_back({bookmark, parent, place + 1});
      places_.emplace(bookmark, place);
      if (bookmark->GetChildCount() != 0) push_children(bookmark->GetChildList(), place);
    }
    // Children follow their parents, so the ends can be pushed up backwards.
    for (size_t place = entries_.size(); place-- > 0;) {
      const Entry& entry = entries_[place];
      if (entry.parent != kTopLevel)
        entries_[entry.parent].end = std::max(entries_[entry.parent].end, entry.end);
    }
  }

  void PlaceGroups() {
    const auto count = static_cast<uint32_t>(entries_.size());
    std::vector<uint32_t> previous_page(count, kTopLevel);
    next_page_.assign(count + 1, count);
    for (uint32_t place = 1; place < count; ++place)
      previous_page[place] = HasPage(place - 1) ? place - 1 : previous_page[place - 1];
    for (uint32_t place = count; place-- > 0;)
      next_page_[place] = HasPage(place) ? place : next_page_[place + 1];

    for (uint32_t place = 0; place < count; ++place) {
      const uint32_t parent = entries_[place].parent;
      if (!IsPageless(place) || (parent != kTopLevel && IsPageless(parent))) continue;
      const uint32_t first = parent == kTopLevel ? 0 : parent + 1;
      const uint32_t end = parent == kTopLevel ? count : entries_[parent].end;
      const uint32_t before = previous_page[place], after = next_page_[entries_[place].end];
      if (before != kTopLevel && before >= first) {
        anchored_[PageOf(before)].push_back(place);
      } else if (after < end) {
        anchored_[PageOf(after)].push_back(place);
      } else if (parent != kTopLevel && HasPage(parent)) {
        anchored_[PageOf(parent)].push_back(place);
      } else {
        unplaced_.push_back(place);
      }
    }
  }

  CDocumentItem& source_;
  std::vector<Entry> entries_;
  std::unordered_map<const CBookmarkItem*, uint32_t> places_;
  // Of each place, the first place from there on whose bookmark leads to a page.
  std::vector<uint32_t> next_page_;
  std::unordered_map<uint32_t, std::vector<uint32_t>> anchored_;
  std::vector<uint32_t> unplaced_;
};

// What one source gives one target.
struct CBookmarkMerger::Part {
  const CSourceIndex* index;
  std::unordered_set<uint32_t> wanted;
  // Where the pages of each page bookmark are in the target.
  std::unordered_map<uint32_t, std::vector<uint32_t>> positions;

  ErrCode Write(CPdfEditDocument* document) const {
    std::vector<uint32_t> places(wanted.begin(), wanted.end());
    std::ranges::sort(places);
    std::unordered_map<uint32_t, EditOutlineItem> items;
    for (const uint32_t place : places) {
      const CSourceIndex::Entry& entry = (*index)[place];
      const auto found = positions.find(place);
      const std::span<const uint32_t> pages =
          found == positions.end() ? std::span<const uint32_t>() : found->second;
      const bool has_destination = Tool_HasOtherTarget(*entry.bookmark) || !pages.empty();
      OutlineItemRecord record = Tool_ToOutlineRecord(
          *entry.bookmark,
          kOutlineLookMask | kOutlineOpen | (has_destination ? kOutlineDestination : 0u),
          index->Source().edit_document.get());
      const EditOutlineItem parent = entry.parent == kTopLevel ? nullptr : items[entry.parent];
      // Once for each use of its page; the children go below the first.
      for (size_t use = 0; use < std::max<size_t>(pages.size(), 1); ++use) {
        if (!pages.empty()) record.dest_page = pages[use];
        EditOutlineItem item = nullptr;
        RETURN_IF_FAILED(PDFE_InsertOutlineItem(document, parent, {}, &item, record));
        if (use == 0) items[place] = item;
      }
    }
    return kOk;
  }
};

CBookmarkMerger::CBookmarkMerger(const std::vector<CDocumentItem*>& targets) {
  for (CDocumentItem* target : targets) {
    for (const CPageNode* page : Tool_GetPageList(*target).All<CPageNode>())
      first_targets_.try_emplace(page->GetDocumentOwner(), target);
  }
}

CBookmarkMerger::~CBookmarkMerger() = default;

CBookmarkMerger::CSourceIndex* CBookmarkMerger::IndexOf(CDocumentItem* source) {
  std::unique_ptr<CSourceIndex>& index = indexes_[source];
  if (!index && source) index = std::make_unique<CSourceIndex>(*source);
  return index.get();
}

void CBookmarkMerger::NotePage(const CPageNode& page, uint32_t position, std::vector<Part>* parts,
                               bool is_first_of_source) {
  const CSourceIndex* index = IndexOf(page.GetDocumentOwner());
  if (!index || index->IsEmpty()) return;
  const auto part = [&]() -> Part& {
    const auto found = std::ranges::find(*parts, index, &Part::index);
    return found != parts->end() ? *found : parts->emplace_back(Part{index});
  };
  if (is_first_of_source) {
    for (const uint32_t first : index->UnplacedGroups()) index->AddGroup(first, &part().wanted);
  }
  for (const uint32_t first : index->GroupsAt(page.number)) index->AddGroup(first, &part().wanted);
  const CItemNode* node = Tool_GetPageList(index->Source()).GetResolved(page.number);
  const CPageNode* original = node ? node->As<CPageNode>() : nullptr;
  if (!original) return;
  for (const CBookmarkItem* bookmark : original->GetBookmarks()) {
    if (const std::optional<uint32_t> place = index->PlaceOf(bookmark)) {
      part().positions[*place].push_back(position);
      index->AddWithAncestors(*place, &part().wanted);
    }
  }
}

// The parts go in the order of the first page that gives each something.
struct CBookmarkMerger::TargetPlan {
  std::vector<Part> parts;
  size_t next = 0;
  // The sources of the parts, and those whose pages are all in.
  std::unordered_set<const CDocumentItem*> giving;
  std::unordered_set<const CDocumentItem*> taken;
};

void CBookmarkMerger::Plan(CDocumentItem& target) {
  plan_ = std::make_unique<TargetPlan>();
  std::unordered_set<const CDocumentItem*> met;
  uint32_t position = 0;
  for (const CPageNode* page : Tool_GetPageList(target).All<CPageNode>()) {
    const CDocumentItem* source = page->GetDocumentOwner();
    const bool is_first = first_targets_[source] == &target && met.insert(source).second;
    NotePage(*page, position++, &plan_->parts, is_first);
  }
  for (const Part& part : plan_->parts) plan_->giving.insert(&part.index->Source());
}

ErrCode CBookmarkMerger::Take(CDocumentItem& target, CDocumentItem& source,
                              const std::function<void(CDocumentItem&)>& done) {
  if (!plan_) return kOk;
  TargetPlan& plan = *plan_;
  plan.taken.insert(&source);
  if (!plan.giving.contains(&source)) done(source);
  for (; plan.next < plan.parts.size(); ++plan.next) {
    const Part& part = plan.parts[plan.next];
    CDocumentItem& owner = part.index->Source();
    if (!plan.taken.contains(&owner)) break;
    const ErrCode code = part.Write(target.edit_document.get());
    // What cannot be read is a bookmark's action in its source.
    if (Err_Facility(code) == ErrFacilityId::kParser) target.failed_file = owner.path.Path();
    RETURN_IF_FAILED(code);
    done(owner);
  }
  return kOk;
}
