#include "tools-app/tools/pdf_tools/split_merge_tool.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/scope_exit.h"
#include "base/text/format.h"
#include "resources/pdfkorrin3/icons.h"
#include "tools-app/model/items/item_walks.h"
#include "tools-app/model/items/page_node.h"
#include "tools-app/settings/app_errors.h"
#include "tools-app/settings/keys.h"
#include "tools-app/tools/pipeline/bookmark_merger.h"
#include "tools-app/tools/pipeline/pdf_document_ops.h"
#include "tools-app/tools/pipeline/pdf_input_tool.h"
#include "tools-app/tools/pipeline/target_saver.h"

namespace {

constexpr ToolInfo kSplitMerge = {ToolId::kSplitMerge,
                                  W("RuzadOdADE"),
                                  ToolGroup::kReadsPdf,
                                  W("Split/Merge"),
                                  W("Split or Merge PDF files to make a new file(s)"),
                                  {},
                                  IDI_TOOL_SPLIT_MERGE};
constexpr ToolInfo kExtractPages = {ToolId::kExtractPages,
                                    W("VavarOravAVO"),
                                    ToolGroup::kReadsPdf,
                                    W("Simple PDF Page Extraction"),
                                    W("Select & Extract Pages & Create a new PDF file "),
                                    {},
                                    IDI_TOOL_EXTRACT_PAGES};

using PageGroup = std::vector<CPageNode*>;

// The selected pages; each is a range of its own unless the user named ranges.
std::vector<PageSpan> GetSelectedRanges(const CPageList& pages) {
  if (pages.GetKind() == PageRangeKind::kExactly)
    return pages.GetSelection().ClampSpans(pages.GetPageCount());
  std::vector<PageSpan> ranges;
  for (const uint32_t page : pages.ListPages())
    ranges.push_back({static_cast<int32_t>(page), static_cast<int32_t>(page)});
  return ranges;
}

// Files of one output each leave the others to be written.
bool MergesSources(PageGrouping mode) {
  return mode == PageGrouping::kAllToOne || mode == PageGrouping::kAllToOneReversed;
}

void GroupPages(CDocumentItem& source, PageGrouping mode, std::vector<PageGroup>* groups) {
  const CPageList& pages = Tool_GetPageList(source);
  bool starts_group = groups->empty() || mode == PageGrouping::kOnePerSource;
  for (const PageSpan& range : GetSelectedRanges(pages)) {
    starts_group |= mode == PageGrouping::kOnePerRange;
    for (int32_t page = range.first; page <= range.last; ++page) {
      if (std::exchange(starts_group, false) || mode == PageGrouping::kOneToOne)
        groups->emplace_back();
      groups->back().push_back(pages.GetResolved(page)->As<CPageNode>());
    }
  }
}

// A source that was changed or removed since it was read, of a file that gathers several: the file
// is written without it.
bool IsLeftOut(ErrCode code) { return code == kErrAppInputChanged || code == kErrFileNotFound; }

// Takes the pages of the source that `target` failed on out of it, where others remain.
CDocumentItem* TakeOutFailedSource(CDocumentItem& target) {
  CPageList& pages = Tool_GetPageList(target);
  CDocumentItem* failed = nullptr;
  bool others = false;
  for (const CPageNode* page : pages.All<CPageNode>()) {
    CDocumentItem* source = page->GetDocumentOwner();
    if (source && source->path.Path() == target.failed_file) {
      failed = source;
    } else {
      others = true;
    }
  }
  if (!failed || !others) return nullptr;
  for (size_t i = pages.size(); i-- > 0;) {
    const CItemNode* node = pages.GetResolved(i);
    const CPageNode* page = node ? node->As<CPageNode>() : nullptr;
    if (page && page->GetDocumentOwner() == failed) pages.DeleteAt(i);
  }
  return failed;
}

// A run lets go of a source's file once the last file made of its pages holds what it takes of
// it, so that it holds few files open whatever its size. A source whose protection that file may
// keep stays open until the file is built.
class CSourceKeeper {
 public:
  CSourceKeeper(const std::vector<CDocumentItem*>& targets, CStageListener& listener)
      : listener_(listener) {
    for (CDocumentItem* target : targets) {
      for (const CPageNode* page : Tool_GetPageList(*target).All<CPageNode>())
        last_targets_[page->GetDocumentOwner()] = target;
    }
  }

  void Begin(CDocumentItem& target) { target_ = &target; }
  // The target holds all that it takes of the source.
  void Done(CDocumentItem& source) {
    if (LetsGo(source)) CPdfDocumentOps(source, listener_).Release();
  }
  // Whether Done lets go of the source.
  bool LetsGo(CDocumentItem& source) {
    return IsLastUse(source) && !CPdfDocumentOps(source, listener_).WithholdsRights();
  }
  // Once the target is built, or has failed half-way.
  void End() {
    std::unordered_set<CDocumentItem*> met;
    for (CPageNode* page : Tool_GetPageList(*target_).All<CPageNode>()) {
      CDocumentItem* source = page->GetDocumentOwner();
      if (source && met.insert(source).second && IsLastUse(*source))
        CPdfDocumentOps(*source, listener_).Release();
    }
  }

 private:
  bool IsLastUse(const CDocumentItem& source) {
    return last_targets_[&source] == target_ && Tool_LetsGoOfSource(source, listener_);
  }

  CStageListener& listener_;
  std::unordered_map<const CDocumentItem*, const CDocumentItem*> last_targets_;
  CDocumentItem* target_ = nullptr;
};

class CRuzadOdAdeTool final : public CPdfInputTool {
 public:
  CRuzadOdAdeTool(const ToolInfo& info, PageGrouping default_mode)
      : CPdfInputTool(info, {W("General"), W("Document"), W("Conversion.Pages")},
                      kPartSettings | kPartStructure | kPartBookmarks) {
    Settings().SetInt(kKeyConversionPagesMode, default_mode);
  }

 private:
  uint32_t RightsNeeded(bool /*is_interactive*/) const override { return kPdfRightAssemble; }
  bool GathersSources() const override {
    const auto mode = Settings().GetInt<PageGrouping>(kKeyConversionPagesMode);
    return mode == PageGrouping::kAllToOne || mode == PageGrouping::kAllToOneReversed;
  }
  bool TakesSourceSettings() const override { return Info().id == ToolId::kExtractPages; }
  void WarnUnattended(CStageListener& listener) override {
    if (Info().id == ToolId::kExtractPages)
      Warn(listener, kWarnAppEveryPageTaken, Info().internal_name);
    const auto mode = Settings().GetInt<PageGrouping>(kKeyConversionPagesMode);
    if (mode == PageGrouping::kOnePerRange)
      Warn(listener, kWarnAppNoRangesToGroup, Info().internal_name);
    if (mode == PageGrouping::kOnePerSource)
      Warn(listener, kWarnAppNotRegrouped, Info().internal_name);
  }
  // A new file is protected as the tool's own settings say, or not at all: the source's owner
  // password is not known, so its protection could only be carried in part.
  bool TakesSourceSecurity() const override { return false; }

  bool Process(CStageListener& listener) override {
    if (NeedsRebuild() || Sources().empty()) {
      Targets().DeleteAll();
      if (!BuildTargets(listener) || Targets().empty()) return false;
    }
    MarkProcessed();
    return true;
  }

  bool BuildTargets(CStageListener& listener) {
    const auto mode = Settings().GetInt<PageGrouping>(kKeyConversionPagesMode);
    CStageProgress progress(
        listener, StageBar::kOverall, std::ssize(Sources()),
        Sources().size() == 1 ? W("Building Document...") : W("Building Document(s)..."));
    ForgetHandEdits();
    std::vector<PageGroup> groups;
    int32_t order = 0;
    bool complete = true;
    for (CDocumentItem* source : Sources().All<CDocumentItem>()) {
      source->order = order++;
      listener.SetText(StageBar::kOverall, source->path.Path());
      // Pages cut from a range would go missing without a word.
      if (const WString missing = Tool_DescribePagesPastEnd(*source); !missing.empty()) {
        FailAloud(listener, kErrAppRangePastEnd, missing);
        complete = false;
      } else {
        GroupPages(*source, mode, &groups);
      }
      if (!progress.Step()) return false;
    }
    if (!complete && MergesSources(mode)) return false;
    for (PageGroup& group : groups) {
      CDocumentItem* target = Targets().AddNew<CDocumentItem>();
      target->number = static_cast<int32_t>(Targets().size() - 1);
      target->path.SetPath(
          group.front()->GetDocumentOwner()->path.GetOrMain(PathRole::kShown).Text(), false,
          PathRole::kMacro);
      if (mode == PageGrouping::kAllToOneReversed) std::ranges::reverse(group);
      for (CPageNode* page : group) Tool_GetPageList(*target).Add(Ui_CloneItemTree(page));
    }
    return true;
  }

  bool Save(CStageListener& listener) override {
    std::optional<CBookmarkMerger> bookmarks;
    if (Settings().GetBool(kKeyConversionPagesIncludeBookmarks))
      bookmarks.emplace(Targets().All<CDocumentItem>());
    CSourceKeeper sources(Targets().All<CDocumentItem>(), listener);
    KeptSourceSettings kept;
    const bool saved = Tool_SaveTargets(*this, listener, [&](CDocumentItem& target) {
      sources.Begin(target);
      // The window shows what each file is given; a run keeps what the options leave out.
      if (!listener.IsInteractive()) KeepUnsetSourceSettings(target, &kept);
      // Which no page of the window shows, and so no setting replaces.
      if (listener.IsInteractive()) KeepOwnInfoOfSource(target);
      const CScopeExit end([&] { sources.End(); });
      const auto done = [&](CDocumentItem& source) { sources.Done(source); };
      const auto build = [&] {
        if (bookmarks) bookmarks->Plan(target);
        listener.SetText(StageBar::kStep, W("Saving Document Content..."));
        const auto given_up = [&](CDocumentItem& source) { return sources.LetsGo(source); };
        return CPdfDocumentOps(target, listener)
            .Create(
                [&](CDocumentItem& source) {
                  if (!bookmarks) {
                    done(source);
                    return kOk;
                  }
                  listener.SetText(StageBar::kStep, W("Saving Document Bookmarks..."));
                  const ErrCode code = bookmarks->Take(target, source, done);
                  listener.SetText(StageBar::kStep, W("Saving Document Content..."));
                  return code;
                },
                given_up);
      };
      ErrCode code = build();
      // The sources that the file is written without are named, as those missing at the start.
      while (IsLeftOut(code) && GathersSources()) {
        CDocumentItem* failed = TakeOutFailedSource(target);
        if (!failed) break;
        FailAloud(listener, code, failed->path.Path());
        code = build();
      }
      return code;
    });
    if (saved) MarkSaved();
    return saved;
  }
};

}  // namespace

std::unique_ptr<CWizardTool> Tool_CreateSplitMerge() {
  return std::make_unique<CRuzadOdAdeTool>(kSplitMerge, PageGrouping::kAllToOne);
}

std::unique_ptr<CWizardTool> Tool_CreateExtractPages() {
  return std::make_unique<CRuzadOdAdeTool>(kExtractPages, PageGrouping::kOneToOne);
}
