#include "converter/documents/document_tree.h"

#include <algorithm>

#include "base/io/file_system.h"
#include "base/text/path.h"
#include "base/text/string_util.h"
#include "resources/brenna2pdf/ids.h"
#include "ui/draw/icons.h"
#include "ui/translation.h"

namespace {

constexpr int kIconSize = 16;
// The icons of a root and of its entries, in the order of the applications.
constexpr std::pair<int, int> kAppIcons[] = {{IDI_TEXT_GROUP, IDI_TEXT_DOCUMENT},
                                             {IDI_TABLE_GROUP, IDI_TABLE_DOCUMENT},
                                             {IDI_WEB_GROUP, IDI_WEB_DOCUMENT}};

constexpr auto kEveryEntry = [](const auto&) { return true; };

}  // namespace

void CMyTreeView::Attach(CWindowRef tree) {
  tree_ = tree;
  images_.Reset(
      ImageList_Create(kIconSize, kIconSize, ILC_COLOR32 | ILC_MASK, 2 * groups_.size(), 1));
  tree_.Send(TVM_SETIMAGELIST, TVSIL_NORMAL, images_.Get());
  CreateRoot(groups_.back(), L"Watched directories", IDI_WATCHED_FOLDERS, IDI_FOLDER);
  for (size_t i = 0; i < std::size(kOfficeApps); ++i) {
    CreateRoot(groups_[i], kOfficeApps[i].name, kAppIcons[i].first, kAppIcons[i].second);
  }
}

bool CMyTreeView::AddFile(const WString& path) {
  const std::optional<OfficeApp> app = Conv_FindApp(path);
  if (!app || !GroupOf(*app).available) return false;
  AddEntry(GroupOf(*app), path);
  return true;
}

std::vector<WString> CMyTreeView::AddFolderFiles(WStringView folder) {
  std::vector<WString> refused;
  for (const WString& path : Conv_ListFolderFiles(folder, FILE_ATTRIBUTE_TEMPORARY)) {
    if (!AddFile(path)) refused.push_back(path);
  }
  return refused;
}

void CMyTreeView::RemoveItemByPath(WStringView path) {
  const std::optional<OfficeApp> app = Conv_FindApp(path);
  if (!app) return;
  if (const auto entry = GroupOf(*app).entries.extract(Path_Key(path))) {
    tree_.Send(TVM_DELETEITEM, 0, entry.mapped().item);
  }
}

void CMyTreeView::SetUnavailable(OfficeApp app) {
  GroupOf(app).available = false;
  DeleteEntries(GroupOf(app), kEveryEntry);
}

bool CMyTreeView::IsEmpty() const {
  return std::ranges::all_of(kOfficeApps,
                             [&](const auto& info) { return GroupOf(info.app).entries.empty(); });
}

const CFolderWatcher* CMyTreeView::StartWatcher(WStringView folder,
                                                CFolderWatcher::Listener listener,
                                                CFolderWatcher::GoneListener on_gone) {
  const WString path = Path_Join(folder, {});
  const auto watched = [&](const auto& entry) { return Path_SameFile(entry.second.path, path); };
  if (path.empty() || std::ranges::any_of(groups_.back().entries, watched)) return nullptr;
  auto watcher = std::make_unique<CFolderWatcher>(path, std::move(listener), std::move(on_gone));
  if (!watcher->IsWatching()) return nullptr;
  return (AddEntry(groups_.back(), path).watcher = std::move(watcher)).get();
}

void CMyTreeView::StopWatching(WStringView folder) {
  const WString key = Path_Key(folder);
  DeleteEntries(groups_.back(), [&](const Entry& entry) { return Path_Key(entry.path) == key; });
}

void CMyTreeView::DeleteSelection() {
  const auto selected = reinterpret_cast<HTREEITEM>(tree_.Send(TVM_GETNEXTITEM, TVGN_CARET));
  for (Group& group : groups_) {
    DeleteEntries(group, [&](const Entry& entry) {
      return selected == group.root || selected == entry.item;
    });
  }
}

void CMyTreeView::DeleteAll() {
  for (Group& group : groups_) DeleteEntries(group, kEveryEntry);
}

std::vector<WString> CMyTreeView::Paths(const Group& group) {
  std::vector<WString> paths;
  for (const auto& [key, entry] : group.entries) paths.push_back(entry.path);
  // The order in which the tree control shows them.
  std::ranges::sort(paths, [](const WString& first, const WString& second) {
    return lstrcmpiW(first.c_str(), second.c_str()) < 0;
  });
  return paths;
}

void CMyTreeView::CreateRoot(Group& group, WStringView english, int root_icon, int entry_icon) {
  const auto add_image = [&](int icon) {
    return ImageList_AddIcon(images_.Get(), Ui_GetIcon(icon, kIconSize));
  };
  group.root = InsertItem(TVI_ROOT, TVI_LAST, Ui_Translate(english), add_image(root_icon));
  group.entry_image = add_image(entry_icon);
}

HTREEITEM CMyTreeView::InsertItem(HTREEITEM parent, HTREEITEM place, WString text,
                                  int image) const {
  TVINSERTSTRUCTW insertion = {.hParent = parent, .hInsertAfter = place};
  insertion.item = {.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE,
                    .pszText = text.data(),
                    .iImage = image,
                    .iSelectedImage = image};
  return reinterpret_cast<HTREEITEM>(tree_.Send(TVM_INSERTITEMW, 0, &insertion));
}

CMyTreeView::Entry& CMyTreeView::AddEntry(Group& group, const WString& path) {
  Entry& entry = group.entries[Path_Key(path)];
  if (!entry.item) entry = {path, InsertItem(group.root, TVI_SORT, path, group.entry_image)};
  tree_.Send(TVM_EXPAND, TVE_EXPAND, group.root);
  return entry;
}

void CMyTreeView::DeleteEntries(Group& group, const std::function<bool(const Entry&)>& is_meant) {
  std::erase_if(group.entries, [&](const auto& pair) {
    if (!is_meant(pair.second)) return false;
    tree_.Send(TVM_DELETEITEM, 0, pair.second.item);
    return true;
  });
}
