#include "tools-app/pages/bookmarks/bookmark_generator.h"

#include <unordered_map>

#include "tools-app/model/text/name_macros.h"
#include "tools-app/pages/bookmarks/bookmark_outline.h"
#include "tools-app/pages/bookmarks/view_modes.h"
#include "tools-app/tools/pipeline/bookmark_io.h"

namespace {

// The title of the first bookmark of each page, as the file has them.
std::unordered_map<int32_t, WString> ReadTitlesByPage(CDocumentItem& document) {
  CItemArray bookmarks;
  Tool_ReadBookmarkTree(document.edit_document.get(), bookmarks);
  std::unordered_map<int32_t, WString> titles;
  Ui_WalkBookmarks(bookmarks, [&](const CBookmarkItem& bookmark, int) {
    if (!Ui_IsWebLink(bookmark.destination))
      titles.try_emplace(bookmark.destination.page, bookmark.title);
    return true;
  });
  return titles;
}

}  // namespace

std::vector<ItemPtr> Ui_GenerateBookmarks(CDocumentItem& document, const CBookmarkItem& pattern,
                                          bool top_follows_page, CStageListener& listener,
                                          bool left_follows_page) {
  const auto page_count = static_cast<int32_t>(Tool_GetPageList(document).GetPageCount());
  CStageProgress progress(listener, StageBar::kOverall, page_count, L"Generating Bookmarks...");
  CNameMacros macros(kMacrosForBookmarks);
  macros.Parse(pattern.title);
  macros.SetPageCount(page_count);
  std::unordered_map<int32_t, WString> titles;
  if (macros.Uses(kMacroBookmarkName)) titles = ReadTitlesByPage(document);

  std::vector<ItemPtr> bookmarks;
  for (int32_t page = 0; page < page_count && progress.MoveTo(page); ++page) {
    macros.SetPageNumber(page + 1);
    macros.SetBookmarkName(titles[page]);
    const auto bookmark = std::make_shared<CBookmarkItem>();
    bookmark->CopyProperties(&pattern);
    bookmark->title = macros.Expand();
    bookmark->destination.page = page;
    const auto extent = Ui_GetPageExtent(&document, page);
    if (extent && (top_follows_page || left_follows_page))
      Ui_PointAtShownTop(*extent, &bookmark->destination, top_follows_page, left_follows_page);
    bookmark->MarkNew();
    if (!bookmark->title.empty()) bookmarks.push_back(bookmark);
  }
  return bookmarks;
}
